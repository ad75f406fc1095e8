#include "platform/text/cp932.h"

#include <gtest/gtest.h>

#include <atomic>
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
