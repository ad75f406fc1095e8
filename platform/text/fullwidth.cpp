/*
 * Widens CP932 text by looking each single byte up in a 256-entry table, built on first use by
 * converting full-width Unicode characters back to CP932. An empty entry means the byte has no
 * wide form, and the text walk then copies it unchanged.
 */
#include "fullwidth.h"

#include "cp932.h"
#include "mbchar.h"

#include <array>

namespace platform::text {
namespace {

// U+FF61 to U+FF9F in their full-width forms, in byte order 0xA1-0xDF.
constexpr std::u16string_view kKanaForms =
    u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜";

std::array<std::string, 256> BuildTable()
{
    std::array<std::string, 256> table;
    auto take = [&table](unsigned char byte, char16_t wide) {
        std::string form = Utf16ToCp932(std::u16string(1, wide));
        // A character CP932 lacks comes back as the single byte '?', so the length test keeps it
        // out of the table.
        if (form.size() == 2)
            table[byte] = form;
    };
    take(' ', u'\u3000');
    // The forms lie in ASCII order: 'A' (0x41) gives 0xFF01 + 0x20 = U+FF21.
    for (unsigned char byte = 0x21; byte <= 0x7E; ++byte)
        take(byte, static_cast<char16_t>(0xFF01 + (byte - 0x21)));
    for (size_t i = 0; i < kKanaForms.size(); ++i)
        take(static_cast<unsigned char>(0xA1 + i), kKanaForms[i]);
    return table;
}

const std::array<std::string, 256>& Table()
{
    // Initialisation of a local static runs once even when threads race, and the views handed out
    // stay valid because the table never changes.
    static const std::array<std::string, 256> table = BuildTable();
    return table;
}

} // namespace

std::string_view FullWidthOf(unsigned char byte) { return Table()[byte]; }

std::string ToFullWidthText(std::string_view cp932)
{
    std::string out;
    out.reserve(cp932.size() * 2);
    for (size_t i = 0; i < cp932.size();) {
        const size_t bytes = CharBytesAt(cp932, i);
        const auto byte = static_cast<unsigned char>(cp932[i]);
        if (bytes == 2)
            out.append(cp932.substr(i, 2));
        else if (byte < 0x20 || byte == 0x7F)
            ;  // control characters vanish
        else if (const std::string_view form = FullWidthOf(byte); !form.empty())
            out.append(form);
        else
            out.push_back(static_cast<char>(byte));
        i += bytes;
    }
    return out;
}

} // namespace platform::text
