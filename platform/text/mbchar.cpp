/*
 * Compares, searches, cuts and case-maps CP932 text by stepping from character to character with
 * CharBytesAt. Each walk starts at the beginning of the text, since a byte alone does not tell
 * whether it is a trail byte.
 */
#include "mbchar.h"

namespace platform::text {
namespace {

template <typename Map>
void MapSingleBytes(std::string& text, Map map)
{
    // The step is measured after the byte is mapped, so a map must not turn a single byte into a
    // lead byte or the reverse; both maps here change only ASCII letters.
    for (size_t i = 0; i < text.size(); i += CharBytesAt(text, i))
        text[i] = map(text[i]);
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The character at text[index] as one number, and the index after it.
unsigned CharValueAt(std::string_view text, size_t& index, bool foldCase)
{
    const size_t bytes = CharBytesAt(text, index);
    const auto first = static_cast<unsigned char>(foldCase && bytes == 1 ? LowerAscii(text[index]) : text[index]);
    // Bytes 0x82 0xA0 count as 0x82A0, while half-width 0xB1 stays 0xB1 and so sorts first.
    const unsigned value = bytes == 2 ? (first << 8) | static_cast<unsigned char>(text[index + 1]) : first;
    index += bytes;
    return value;
}

int Compare(std::string_view a, std::string_view b, bool foldCase)
{
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const unsigned left = CharValueAt(a, i, foldCase);
        const unsigned right = CharValueAt(b, j, foldCase);
        if (left != right)
            return left < right ? -1 : 1;
    }
    if (i < a.size())
        return 1;
    return j < b.size() ? -1 : 0;
}

} // namespace

int MbsCompare(std::string_view a, std::string_view b) { return Compare(a, b, false); }

int MbsCompareNoCase(std::string_view a, std::string_view b) { return Compare(a, b, true); }

size_t MbsFind(std::string_view text, std::string_view pattern, size_t from)
{
    size_t i = 0;
    // A from that points at a trail byte moves on to the next character: from 1 in a text starting
    // with a double-byte character searches from 2.
    while (i < from && i < text.size())
        i += CharBytesAt(text, i);
    // Adding on the left avoids the unsigned wrap that size() - pattern.size() would give for a
    // pattern longer than the text.
    for (; i + pattern.size() <= text.size(); i += CharBytesAt(text, i))
        if (text.compare(i, pattern.size(), pattern) == 0)
            return i;
    return std::string_view::npos;
}

void MbsCopyToBuffer(std::string_view text, char* buffer, size_t size)
{
    if (!buffer || size == 0)
        return;
    // One byte is kept for the terminator: with size 4, two double-byte characters are cut to 2
    // bytes, not 3.
    const size_t count = CharBoundaryLength(text, size - 1);
    text.copy(buffer, count);
    buffer[count] = '\0';
}

void MbsMakeUpper(std::string& text)
{
    MapSingleBytes(text, [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
}

void MbsMakeLower(std::string& text)
{
    MapSingleBytes(text, LowerAscii);
}

} // namespace platform::text
