#include "platform/text/cp932.h"

#include <gtest/gtest.h>

#include <atomic>
#include <iconv.h>
#include <optional>
#include <random>
#include <thread>
#include <vector>

namespace {

using namespace platform::text;

TEST(Cp932, RoundTripsIncludingVendorCharacters)
{
    struct Case { const char* utf8; const char* cp932; };
    const Case cases[] = {
        {"abc", "abc"},
        {"C:\\KIV\\DATA", "C:\\KIV\\DATA"},            // 0x5C stays a backslash
        {"①", "\x87\x40"},                             // NEC special character
        {"髙", "\xFB\xFC"},                            // IBM extension kanji
        {"表示", "\x95\x5C\x8E\xA6"},                   // trail byte 0x5C
        {"ｳﾞｨｽﾄﾗｰﾉ", "\xB3\xDE\xA8\xBD\xC4\xD7\xB0\xC9"}, // half-width kana
        {"～", "\x81\x60"},                             // wave dash as Windows maps it
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToCp932(c.utf8), c.cp932) << c.utf8;
        EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8) << c.utf8;
        std::u16string utf16 = Cp932ToUtf16(c.cp932);
        EXPECT_EQ(Utf16ToCp932(utf16), c.cp932) << c.utf8;
    }
}

TEST(Cp932, InvalidInputBecomesAReplacement)
{
    struct Case { std::string_view cp932; std::string_view utf8; };
    const Case cases[] = {
        {"a\x81", "a\uFFFD"},                     // lead byte at the end
        {"\x81\x20z", "\uFFFD z"},                 // lead byte with an invalid trail
        {"\xFF" "b", "\uFFFD" "b"},                 // a byte that is never valid
        {{"x\0y", 3}, {"x\0y", 3}},               // a zero byte passes through
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8);

    EXPECT_EQ(Utf8ToCp932("a\xC3(b"), "a?(b");     // invalid UTF-8
    EXPECT_EQ(Utf8ToCp932("€"), "?");               // no CP932 form
    EXPECT_EQ(Utf16ToCp932(u"\xD800x"), "?x");      // lone surrogate
    EXPECT_EQ(Cp932ToUtf16("\x81"), u"\xFFFD");
}

// iconv's answer for the whole input, or none when it refuses any of it.
std::optional<std::string> ByIconv(const char* to, const char* from, std::string_view input)
{
    iconv_t handle = iconv_open(to, from);
    std::string output(input.size() * 4 + 8, '\0');
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char* out = output.data();
    size_t outLeft = output.size();
    const size_t result = iconv(handle, &in, &inLeft, &out, &outLeft);
    iconv_close(handle);
    if (result == static_cast<size_t>(-1))
        return std::nullopt;
    output.resize(output.size() - outLeft);
    return output;
}

std::string Utf16Bytes(std::u16string_view text)
{
    std::string bytes;
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

// Characters are converted through tables filled from iconv one character
// at a time; every character in the middle of a string must come out as
// iconv converts the whole string, and whatever iconv refuses must become
// a replacement.
TEST(Cp932, EveryCharacterConvertsAsIconvConvertsIt)
{
    for (unsigned code = 0; code <= 0xFFFF; ++code) {
        std::string cp932 = "a";
        if (code > 0xFF)
            cp932.push_back(static_cast<char>(code >> 8));
        cp932.push_back(static_cast<char>(code & 0xFF));
        cp932 += "b";
        if (code > 0xFF && (code & 0xFF) < 0x40)
            continue;  // a lead byte before such a byte is the single-byte case
        const std::optional<std::string> utf8 = ByIconv("UTF-8", "CP932", cp932);
        if (utf8)
            ASSERT_EQ(Cp932ToUtf8(cp932), *utf8) << std::hex << code;
        else
            ASSERT_NE(Cp932ToUtf8(cp932).find("\uFFFD"), std::string::npos) << std::hex << code;
        const std::optional<std::string> utf16 = ByIconv("UTF-16LE", "CP932", cp932);
        ASSERT_EQ(utf16.has_value(), utf8.has_value()) << std::hex << code;
        if (utf16) {
            ASSERT_EQ(Utf16Bytes(Cp932ToUtf16(cp932)), *utf16) << std::hex << code;
        }

        if (code >= 0xD800 && code <= 0xDFFF)
            continue;  // surrogates have their own cases above
        const std::u16string unicode = {u'a', static_cast<char16_t>(code), u'b'};
        const std::optional<std::string> back = ByIconv("CP932", "UTF-16LE", Utf16Bytes(unicode));
        ASSERT_EQ(Utf16ToCp932(unicode), back.value_or("a?b")) << std::hex << code;
        const std::optional<std::string> unicodeUtf8 = ByIconv("UTF-8", "UTF-16LE", Utf16Bytes(unicode));
        ASSERT_TRUE(unicodeUtf8.has_value());
        ASSERT_EQ(Utf8ToCp932(*unicodeUtf8), back.value_or("a?b")) << std::hex << code;
    }
}

TEST(Cp932, RandomBytesNeverFail)
{
    std::mt19937 random(42);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes(random() % 40, '\0');
        for (char& b : bytes)
            b = static_cast<char>(random());
        std::string utf8 = Cp932ToUtf8(bytes);
        EXPECT_FALSE(Utf8ToCp932(utf8).size() > 2 * bytes.size() + 2);
    }
}

TEST(Cp932, ConvertsOnManyThreadsAtOnce)
{
    std::vector<std::thread> threads;
    std::atomic<int> failures = 0;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&failures] {
            for (int i = 0; i < 500; ++i)
                if (Cp932ToUtf8(Utf8ToCp932("地図①")) != "地図①")
                    ++failures;
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures, 0);
}

TEST(Cp932, LiteralIsConvertedOnceAndKept)
{
    const std::string& first = Cp932Literal("地図");
    EXPECT_EQ(first, "\x92\x6E\x90\x7D");
    EXPECT_EQ(&Cp932Literal("地図"), &first);
}

} // namespace
