#include "cp932.h"

#include "mbchar.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <map>
#include <mutex>
#include <stdexcept>

namespace platform::text {
namespace {

// glibc's "CP932" (not "SHIFT_JIS"): 0x5C stays a backslash, so stored paths
// survive, and the vendor extensions (circled digits, IBM kanji) map both ways.
constexpr const char* kCp932 = "CP932";
constexpr const char* kUtf8 = "UTF-8";
constexpr const char* kUtf16 = "UTF-16LE";

// One iconv descriptor per direction and thread: descriptors keep shift state
// and must not be shared between threads.
class Converter {
public:
    Converter(const char* to, const char* from) : m_handle(iconv_open(to, from))
    {
        if (m_handle == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Converter() { iconv_close(m_handle); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts the whole input; each character that is invalid or has no
    // form in the target (its bytes measured by skip) is replaced by the
    // replacement bytes, and a truncated sequence at the end by one.
    using SkipFunction = size_t (*)(const unsigned char* input, size_t left);
    std::string Convert(const char* input, size_t length, SkipFunction skip, std::string_view replacement)
    {
        iconv(m_handle, nullptr, nullptr, nullptr, nullptr);
        std::string output;
        output.resize(length * 2 + 16);
        char* in = const_cast<char*>(input);
        size_t inLeft = length;
        size_t written = 0;
        while (inLeft > 0) {
            char* out = output.data() + written;
            size_t outLeft = output.size() - written;
            size_t result = iconv(m_handle, &in, &inLeft, &out, &outLeft);
            written = output.size() - outLeft;
            if (result != static_cast<size_t>(-1))
                break;
            if (errno == E2BIG) {
                output.resize(output.size() * 2);
                continue;
            }
            // EILSEQ: skip one unit; EINVAL: the input ends inside a sequence.
            if (output.size() - written < replacement.size())
                output.resize(output.size() * 2 + replacement.size());
            std::memcpy(output.data() + written, replacement.data(), replacement.size());
            written += replacement.size();
            size_t skipped = errno == EILSEQ ? skip(reinterpret_cast<const unsigned char*>(in), inLeft) : inLeft;
            in += skipped;
            inLeft -= skipped;
        }
        output.resize(written);
        return output;
    }

    // The output of one character; false unless iconv takes all of it.
    bool ConvertOne(const char* input, size_t length, char* output, size_t& outputLength)
    {
        iconv(m_handle, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(input);
        size_t inLeft = length;
        char* out = output;
        size_t outLeft = outputLength;
        if (iconv(m_handle, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1) || inLeft != 0)
            return false;
        outputLength -= outLeft;
        return true;
    }

private:
    iconv_t m_handle;
};

Converter& FromCp932ToUtf8() { thread_local Converter c(kUtf8, kCp932); return c; }
Converter& FromUtf8ToCp932() { thread_local Converter c(kCp932, kUtf8); return c; }
Converter& FromCp932ToUtf16() { thread_local Converter c(kUtf16, kCp932); return c; }
Converter& FromUtf16ToCp932() { thread_local Converter c(kCp932, kUtf16); return c; }

// Bytes of the character at the input, for skipping a bad one whole.
size_t Cp932CharBytes(const unsigned char* in, size_t left)
{
    bool trailFollows = left >= 2 && in[1] >= 0x40 && in[1] <= 0xFC && in[1] != 0x7F;
    return IsLeadByte(in[0]) && trailFollows ? 2 : 1;
}

size_t Utf8CharBytes(const unsigned char* in, size_t left)
{
    size_t length = in[0] >= 0xF0 && in[0] <= 0xF4 ? 4 : in[0] >= 0xE0 ? 3 : in[0] >= 0xC2 ? 2 : 1;
    if (length > left || in[0] >= 0xF5)
        return 1;
    for (size_t i = 1; i < length; ++i)
        if ((in[i] & 0xC0) != 0x80)
            return 1;
    return length;
}

size_t Utf16CharBytes(const unsigned char* in, size_t left)
{
    bool highSurrogate = left >= 4 && (in[1] & 0xFC) == 0xD8 && (in[3] & 0xFC) == 0xDC;
    return highSurrogate ? 4 : std::min<size_t>(2, left);
}

constexpr std::string_view kUtf8Replacement = "\xEF\xBF\xBD";
constexpr std::string_view kUtf16Replacement{"\xFD\xFF", 2};
constexpr std::string_view kCp932Replacement = "?";

// The whole string through iconv: for what the character tables cannot answer.
std::u16string Cp932ToUtf16ByIconv(std::string_view cp932)
{
    std::string bytes = FromCp932ToUtf16().Convert(cp932.data(), cp932.size(), Cp932CharBytes, kUtf16Replacement);
    std::u16string result(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < result.size(); ++i)
        result[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                          static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    return result;
}

std::string Utf16ToCp932ByIconv(std::u16string_view utf16)
{
    std::string bytes(utf16.size() * 2, '\0');
    for (size_t i = 0; i < utf16.size(); ++i) {
        bytes[2 * i] = static_cast<char>(utf16[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(utf16[i] >> 8);
    }
    return FromUtf16ToCp932().Convert(bytes.data(), bytes.size(), Utf16CharBytes, kCp932Replacement);
}

// iconv costs far more per call than per character, and database rows and
// widget texts arrive as many short strings. So each character's
// conversion is asked of iconv once and kept: CP932 has no shift state, so
// a string converted character by character through these answers is what
// iconv gives for the whole string. Whatever they cannot answer (a bad
// sequence, a character without a form in the target) sends the whole
// string through iconv, which alone applies the replacement rules.
constexpr std::uint32_t kNotAsked = 0;
constexpr std::uint32_t kNoForm = 0xFFFFFFFF;

// Entries keep the answer plus one; any thread may fill one, and all
// fill it with the same value.
class CharTable {
public:
    template <class Ask>
    std::uint32_t At(unsigned index, Ask ask)
    {
        std::uint32_t entry = m_entries[index].load(std::memory_order_relaxed);
        if (entry == kNotAsked) {
            entry = ask();
            m_entries[index].store(entry, std::memory_order_relaxed);
        }
        return entry;
    }

private:
    std::array<std::atomic<std::uint32_t>, 0x10000> m_entries{};
};

// By a single byte, or by lead and trail byte: the UTF-16 unit.
CharTable& Cp932Chars() { static CharTable table; return table; }
// By UTF-16 unit: a single byte, or lead and trail byte as one number.
CharTable& UnicodeChars() { static CharTable table; return table; }

// Whether iconv converts each ASCII character to itself both ways (it does
// for CP932, 0x5C and 0x7E included), so that ASCII runs are copied as
// they are; asked once.
bool AsciiIsItself()
{
    static const bool itself = [] {
        std::string ascii(0x80, '\0');
        for (size_t i = 0; i < ascii.size(); ++i)
            ascii[i] = static_cast<char>(i);
        std::string out(0x100, '\0');
        size_t outLength = out.size();
        if (!FromCp932ToUtf8().ConvertOne(ascii.data(), ascii.size(), out.data(), outLength) ||
            out.substr(0, outLength) != ascii)
            return false;
        outLength = out.size();
        return FromUtf8ToCp932().ConvertOne(ascii.data(), ascii.size(), out.data(), outLength) &&
               out.substr(0, outLength) == ascii;
    }();
    return itself;
}

// The length of the run of ASCII bytes at text[at] (0 unless they convert to
// themselves).
size_t AsciiRun(std::string_view text, size_t at)
{
    if (!AsciiIsItself())
        return 0;
    size_t end = at;
    while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80)
        ++end;
    return end - at;
}

// The character at text[at] as one UTF-16 unit; false when the tables
// cannot tell.
bool NextCp932(std::string_view text, size_t& at, char16_t& unit)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t length = 1;
    unsigned index = lead;
    if (IsLeadByte(lead)) {
        if (at + 1 >= text.size())
            return false;
        const auto trail = static_cast<unsigned char>(text[at + 1]);
        length = 2;
        index = lead << 8 | trail;
    }
    const std::uint32_t entry = Cp932Chars().At(index, [&] {
        char out[4];
        size_t outLength = sizeof out;
        if (!FromCp932ToUtf16().ConvertOne(text.data() + at, length, out, outLength) || outLength != 2)
            return kNoForm;
        const std::uint32_t value = static_cast<unsigned char>(out[0]) | static_cast<unsigned char>(out[1]) << 8;
        return value >= 0xD800 && value <= 0xDFFF ? kNoForm : value + 1;
    });
    if (entry == kNoForm)
        return false;
    unit = static_cast<char16_t>(entry - 1);
    at += length;
    return true;
}

// The CP932 form of a UTF-16 unit, a single byte or lead and trail byte
// as one number; false when the tables cannot tell.
bool Cp932Of(char16_t unit, std::uint32_t& bytes)
{
    if (unit >= 0xD800 && unit <= 0xDFFF)
        return false;
    const std::uint32_t entry = UnicodeChars().At(unit, [unit] {
        const char in[2] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
        char out[4];
        size_t outLength = sizeof out;
        if (!FromUtf16ToCp932().ConvertOne(in, sizeof in, out, outLength) || outLength == 0 || outLength > 2)
            return kNoForm;
        const std::uint32_t value = outLength == 1 ? static_cast<unsigned char>(out[0])
                                                   : static_cast<unsigned char>(out[0]) << 8 |
                                                         static_cast<unsigned char>(out[1]);
        return value + 1;
    });
    if (entry == kNoForm)
        return false;
    bytes = entry - 1;
    return true;
}

// Writes the CP932 form of a unit at output[written]; false when the
// tables cannot tell.
bool PutCp932(char16_t unit, std::string& output, size_t& written)
{
    std::uint32_t bytes = 0;
    if (unit < 0x80 && AsciiIsItself())
        bytes = unit;
    else if (!Cp932Of(unit, bytes))
        return false;
    if (bytes > 0xFF)
        output[written++] = static_cast<char>(bytes >> 8);
    output[written++] = static_cast<char>(bytes & 0xFF);
    return true;
}

// The character at text[at] in the shortest UTF-8 form of a character of
// the basic plane other than a surrogate; false for anything else.
bool NextUtf8(std::string_view text, size_t& at, char16_t& unit)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const auto follows = [&](size_t i) { return at + i < text.size() && (byte(i) & 0xC0) == 0x80; };
    const unsigned first = byte(0);
    if (first < 0x80) {
        unit = static_cast<char16_t>(first);
        at += 1;
        return true;
    }
    if (first >= 0xC2 && first <= 0xDF && follows(1)) {
        unit = static_cast<char16_t>((first & 0x1F) << 6 | (byte(1) & 0x3F));
        at += 2;
        return true;
    }
    if (first >= 0xE0 && first <= 0xEF && follows(1) && follows(2)) {
        const unsigned value = (first & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
        if (value < 0x800 || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        unit = static_cast<char16_t>(value);
        at += 3;
        return true;
    }
    return false;
}

void PutUtf8(char16_t unit, std::string& output, size_t& written)
{
    if (unit < 0x80) {
        output[written++] = static_cast<char>(unit);
    } else if (unit < 0x800) {
        output[written++] = static_cast<char>(0xC0 | unit >> 6);
        output[written++] = static_cast<char>(0x80 | (unit & 0x3F));
    } else {
        output[written++] = static_cast<char>(0xE0 | unit >> 12);
        output[written++] = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        output[written++] = static_cast<char>(0x80 | (unit & 0x3F));
    }
}

} // namespace

// Each converts through the character tables into a buffer as long as the
// longest result can be, and hands the whole string to iconv at the first
// character they cannot convert.
std::string Cp932ToUtf8(std::string_view cp932)
{
    std::string output(cp932.size() * 3, '\0');  // a half-width kana takes 3 bytes
    size_t written = 0;
    char16_t unit = 0;
    for (size_t at = 0; at < cp932.size();) {
        if (const size_t run = AsciiRun(cp932, at)) {
            cp932.copy(output.data() + written, run, at);
            written += run;
            at += run;
        } else if (NextCp932(cp932, at, unit)) {
            PutUtf8(unit, output, written);
        } else {
            return FromCp932ToUtf8().Convert(cp932.data(), cp932.size(), Cp932CharBytes, kUtf8Replacement);
        }
    }
    output.resize(written);
    return output;
}

std::string Utf8ToCp932(std::string_view utf8)
{
    std::string output(utf8.size(), '\0');  // no character grows
    size_t written = 0;
    char16_t unit = 0;
    for (size_t at = 0; at < utf8.size();) {
        if (const size_t run = AsciiRun(utf8, at)) {
            utf8.copy(output.data() + written, run, at);
            written += run;
            at += run;
        } else if (!NextUtf8(utf8, at, unit) || !PutCp932(unit, output, written)) {
            return FromUtf8ToCp932().Convert(utf8.data(), utf8.size(), Utf8CharBytes, kCp932Replacement);
        }
    }
    output.resize(written);
    return output;
}

std::u16string Cp932ToUtf16(std::string_view cp932)
{
    std::u16string output(cp932.size(), u'\0');
    size_t written = 0;
    char16_t unit = 0;
    const bool asciiIsItself = AsciiIsItself();
    for (size_t at = 0; at < cp932.size();) {
        if (const auto byte = static_cast<unsigned char>(cp932[at]); byte < 0x80 && asciiIsItself) {
            output[written++] = byte;
            ++at;
        } else if (NextCp932(cp932, at, unit)) {
            output[written++] = unit;
        } else {
            return Cp932ToUtf16ByIconv(cp932);
        }
    }
    output.resize(written);
    return output;
}

std::string Utf16ToCp932(std::u16string_view utf16)
{
    std::string output(utf16.size() * 2, '\0');
    size_t written = 0;
    const bool asciiIsItself = AsciiIsItself();
    for (const char16_t unit : utf16) {
        if (unit < 0x80 && asciiIsItself)
            output[written++] = static_cast<char>(unit);
        else if (!PutCp932(unit, output, written))
            return Utf16ToCp932ByIconv(utf16);
    }
    output.resize(written);
    return output;
}

const std::string& Cp932Literal(std::string_view utf8)
{
    static std::mutex mutex;
    static std::map<std::string, std::string, std::less<>> cache;
    std::lock_guard lock(mutex);
    auto found = cache.find(utf8);
    if (found == cache.end())
        found = cache.emplace(std::string(utf8), Utf8ToCp932(utf8)).first;
    return found->second;
}

} // namespace platform::text
