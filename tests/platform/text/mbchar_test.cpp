#include "platform/text/mbchar.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::text;

TEST(MbChar, ByteClasses)
{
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
    std::string text = "ab\x83\x61\x83\x41Z";
    MbsMakeUpper(text);
    EXPECT_EQ(text, "AB\x83\x61\x83\x41Z");
    MbsMakeLower(text);
    EXPECT_EQ(text, "ab\x83\x61\x83\x41z");
    std::string lastLead = "a\x83";
    MbsMakeUpper(lastLead);
    EXPECT_EQ(lastLead, "A\x83");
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

} // namespace
