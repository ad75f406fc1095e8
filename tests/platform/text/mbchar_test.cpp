/*
 * Checks the CP932 string functions that must step by character rather than by byte: classing,
 * case mapping, comparing, copying, cutting and searching. A trail byte may have the value of an
 * ASCII letter or of a lead byte, so many inputs are texts where stepping byte by byte would give
 * another answer. A lead byte at the end of a text has no partner and counts as a single byte in
 * the cases here.
 */
#include "platform/text/mbchar.h"
#include "platform/text/cp932.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

using namespace platform::text;

TEST(MbChar, ByteClasses)
{
    // Both flags are false for 0x80, 0xA0, 0xFD and 0xFF, which are neither a character of their
    // own nor the start of one.
    struct Case { unsigned char byte; bool lead; bool single; };
    const Case cases[] = {
        {0x41, false, true}, {0x7F, false, true}, {0x80, false, false}, {0x81, true, false},
        {0x9F, true, false}, {0xA0, false, false}, {0xA1, false, true}, {0xDF, false, true},
        {0xE0, true, false}, {0xFC, true, false}, {0xFD, false, false}, {0xFF, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsLeadByte(c.byte), c.lead) << int(c.byte);
        EXPECT_EQ(IsSingleByteChar(c.byte), c.single) << int(c.byte);
    }
}

TEST(MbChar, CaseMappingSkipsDoubleByteCharacters)
{
    // The trail bytes 0x61 and 0x41 have the values of 'a' and 'A'. Changing them would turn one
    // katakana into another, so only the bytes outside the pairs may change.
    std::string text = "ab\x83\x61\x83\x41Z";
    MbsMakeUpper(text);
    EXPECT_EQ(text, "AB\x83\x61\x83\x41Z");
    MbsMakeLower(text);
    EXPECT_EQ(text, "ab\x83\x61\x83\x41z");
    std::string lastLead = "a\x83";
    MbsMakeUpper(lastLead);
    EXPECT_EQ(lastLead, "A\x83");
}

TEST(MbChar, TextSortsByCharacterValues)
{
    struct Case { const char* a; const char* b; int sign; const char* why; };
    // The last row compares 0x83 as a single value with the pair 0x8240, so that text sorts first
    // although 0x83 is above 0x82.
    const Case cases[] = {
        {"abc", "abc", 0, "equal"},
        {"ab", "abc", -1, "a beginning sorts first"},
        {"B", "a", -1, "capitals before small letters"},
        {"z", "\xB1", -1, "ASCII before half-width kana"},
        {"\xDF", "\x81\x40", -1, "half-width kana before every double-byte character, whatever the bytes"},
        {"\x82\xA0", "\x82\xA2", -1, "hiragana in their order"},
        {"\x88\x9F", "\x83\x41", 1, "kanji after katakana"},
        {"a\x83", "a\x82\x40", -1, "a lead byte at the end counts as a single byte"},
    };
    for (const Case& c : cases) {
        const int result = MbsCompare(c.a, c.b);
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.why;
        const int reverse = MbsCompare(c.b, c.a);
        EXPECT_EQ((reverse > 0) - (reverse < 0), -c.sign) << c.why;
    }
}

TEST(MbChar, TextSortsWithoutCaseWhenAsked)
{
    EXPECT_EQ(MbsCompareNoCase("ABC", "abc"), 0);
    EXPECT_LT(MbsCompareNoCase("abc", "ABD"), 0);
    // '_' is 0x5F, between 'Z' (0x5A) and 'a' (0x61): folding to capitals would put it after the
    // letter instead.
    EXPECT_LT(MbsCompareNoCase("_", "a"), 0) << "letters compare as small letters";
    EXPECT_NE(MbsCompareNoCase("\x83\x41", "\x83\x61"), 0) << "trail bytes are not letters";
}

TEST(MbChar, CopiesIntoABufferWithoutSplittingACharacter)
{
    struct Case { const char* text; size_t size; const char* expect; };
    const Case cases[] = {
        {"abc", 10, "abc"},
        {"abc", 3, "ab"},
        {"a\x82\xA0", 3, "a"},  // the kana would leave no room for the zero
        {"a\x82\xA0", 4, "a\x82\xA0"},
        {"abc", 1, ""},
    };
    for (const Case& c : cases) {
        // The buffer is longer than the largest size in the table and filled with 'x', so a write
        // at index c.size shows.
        char buffer[16];
        std::fill(std::begin(buffer), std::end(buffer), 'x');
        MbsCopyToBuffer(c.text, buffer, c.size);
        EXPECT_STREQ(buffer, c.expect) << c.text << " in " << c.size;
        EXPECT_EQ(buffer[c.size], 'x') << "nothing written beyond the buffer";
    }
    MbsCopyToBuffer("abc", nullptr, 4);
}

TEST(MbChar, CutsKeepWholeCharacters)
{
    struct Case { const char* text; size_t maxBytes; size_t length; };
    const Case cases[] = {
        {"abcd", 3, 3},                // single bytes cut anywhere
        {"ab\x82\xA0", 3, 2},          // a double-byte character that does not fit goes whole
        {"ab\x82\xA0", 4, 4},
        {"\xB1\xB2\xB3", 2, 2},         // half-width kana are single bytes
        {"a\x82", 5, 2},               // a lead byte at the end counts as one
        {"", 4, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CharBoundaryLength(c.text, c.maxBytes), c.length) << c.text << " " << c.maxBytes;
}

TEST(MbChar, FindsOnlyAtCharacterBoundaries)
{
    const std::string tokyo = Cp932Literal("東京東京");  // 93 8C 8B 9E ...
    struct Case {
        std::string pattern;
        size_t from;
        size_t expect;
    };
    // The characters start at 0, 2, 4 and 6. Offset 3 is the trail byte of the first 京, so the
    // search goes on from 4 and finds the one at 6; an empty pattern from 1 matches at the
    // boundary 2.
    const Case cases[] = {
        {Cp932Literal("京"), 0, 2},
        {Cp932Literal("京"), 3, 6},                  // from inside a character: the next boundary on
        {Cp932Literal("結"), 0, std::string::npos},  // 8C 8B: trail byte of 東 and lead byte of 京
        {"", 1, 2},
        {Cp932Literal("東京東京東"), 0, std::string::npos},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MbsFind(tokyo, c.pattern, c.from), c.expect) << Cp932ToUtf8(c.pattern) << " from " << c.from;
}

} // namespace
