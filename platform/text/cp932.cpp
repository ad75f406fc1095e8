#include "cp932.h"

#include "mbchar.h"

#include <algorithm>
#include <cerrno>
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

} // namespace

std::string Cp932ToUtf8(std::string_view cp932)
{
    return FromCp932ToUtf8().Convert(cp932.data(), cp932.size(), Cp932CharBytes, kUtf8Replacement);
}

std::string Utf8ToCp932(std::string_view utf8)
{
    return FromUtf8ToCp932().Convert(utf8.data(), utf8.size(), Utf8CharBytes, kCp932Replacement);
}

std::u16string Cp932ToUtf16(std::string_view cp932)
{
    std::string bytes = FromCp932ToUtf16().Convert(cp932.data(), cp932.size(), Cp932CharBytes, kUtf16Replacement);
    std::u16string result(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < result.size(); ++i)
        result[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                          static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    return result;
}

std::string Utf16ToCp932(std::u16string_view utf16)
{
    std::string bytes(utf16.size() * 2, '\0');
    for (size_t i = 0; i < utf16.size(); ++i) {
        bytes[2 * i] = static_cast<char>(utf16[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(utf16[i] >> 8);
    }
    return FromUtf16ToCp932().Convert(bytes.data(), bytes.size(), Utf16CharBytes, kCp932Replacement);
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
