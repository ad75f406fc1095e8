#include "platform/text/fullwidth.h"

#include "platform/text/cp932.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::text;

TEST(FullWidth, SingleBytesTakeTheirFullWidthForm)
{
    struct Case {
        std::string in;      // CP932
        std::string expect;  // CP932
    };
    const Case cases[] = {
        {"1-a Z", Utf8ToCp932("１－ａ　Ｚ")},
        {Utf8ToCp932("ｶﾞｯｺｳ｡"), Utf8ToCp932("カ゛ッコウ。")},  // the voiced mark stays apart
        {"a\nb\tc\x7F", Utf8ToCp932("ａｂｃ")},                   // control characters vanish
        {Utf8ToCp932("東京1"), Utf8ToCp932("東京１")},           // double-byte characters stay
        {std::string("\x80\xA0\xFD", 3), std::string("\x80\xA0\xFD", 3)},  // bytes without a form stay
        {std::string("\x93", 1), std::string("\x93", 1)},                   // a lone lead byte at the end
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToFullWidthText(c.in), c.expect) << Cp932ToUtf8(c.in);
}

TEST(FullWidth, EveryPrintableSingleByteHasATwoByteForm)
{
    for (int byte = 0x20; byte <= 0x7E; ++byte)
        EXPECT_EQ(FullWidthOf(static_cast<unsigned char>(byte)).size(), 2u) << byte;
    for (int byte = 0xA1; byte <= 0xDF; ++byte)
        EXPECT_EQ(FullWidthOf(static_cast<unsigned char>(byte)).size(), 2u) << byte;
    EXPECT_TRUE(FullWidthOf(0x0A).empty());
}

} // namespace
