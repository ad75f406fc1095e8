/*
 * Feeds addresses to the foundation's text functions and compares the whole result. The cases
 * stand in UTF-8, go in as CP932 and come back as UTF-8, so that a failure prints readable text.
 * NormalizeAddress and StripTownMark write into a string handed to them, while ConvertKanjiTens
 * changes its text in place.
 */
#include "foundation/addresstext.h"

#include "platform/text/cp932.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::text::Cp932ToUtf8;
using platform::text::Utf8ToCp932;

std::string Normalized(const std::string& utf8)
{
    CString out;
    NormalizeAddress(out, Utf8ToCp932(utf8).c_str());
    return Cp932ToUtf8(out.view());
}

TEST(AddressText, NormalizationFoldsTheWrittenForms)
{
    struct Case {
        const char* in;
        const char* expect;
    };
    // 十 becomes 1 with no digit before it and 0 with none after it, and vanishes between two: 二十一
    // gives ２１, 二十 ２０, 十十 １０１０.
    const Case cases[] = {
        {"1丁目", "１－"},
        {"一丁目", "１－"},
        {"１０丁目", "１０－"},
        {"十丁目", "１０－"},
        {"二十一", "２１"},
        {"二十", "２０"},
        {"三十丁目", "３０－"},
        {"十五", "１５"},
        {"十十", "１０１０"},
        {"大字山田", "山田"},
        {"霞ヶ関", "霞ケ関"},
        {"霞が関", "霞ケ関"},
        {"霞ケ関", "霞ケ関"},
        {"丸の内之", "丸ノ内ノ"},
        {"つッ", "ツツ"},
        {"曾根通り", "曽根通"},
        {"山　田 町", "山田町"},  // both blanks vanish
        {"山\n田", "山田"},
        {"百千〇", "百千０"},
        {"ﾐﾅﾄ-1", "ミナト－１"},
        {"ｶｽﾐｶﾞｾｷ3", "カスミカ゛セキ３"},  // a voiced mark stays apart
        {"三十", "３０"},
        {"二十五", "２５"},
        {"十", "１０"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Normalized(c.in), c.expect) << c.in;
}

TEST(AddressText, LongInputGrowsInsteadOfOverflowing)
{
    // Every byte doubles in width and every "十" doubles again.
    const std::string ones(2000, '1');
    EXPECT_EQ(Normalized(ones).size(), 2000u * 3);  // "１" is three bytes of UTF-8
    std::string tens;
    // Each 十 is two bytes of CP932 and becomes two digits of two bytes, so 1400 bytes grow to
    // 2800.
    for (int i = 0; i < 700; ++i)
        tens += "十";
    std::string expect;
    for (int i = 0; i < 700; ++i)
        expect += "１０";
    EXPECT_EQ(Normalized(tens), expect);
}

TEST(AddressText, KanjiTensLeaveTheDigitsToTheTable)
{
    struct Case {
        const char* in;
        const char* expect;
    };
    const Case cases[] = {
        {"二十三", "二三"}, {"二十", "二０"}, {"十三", "１三"}, {"十", "１０"}, {"百十丁目", "百１０丁目"},
    };
    for (const Case& c : cases) {
        CString text = Utf8ToCp932(c.in).c_str();
        ConvertKanjiTens(text);
        EXPECT_EQ(Cp932ToUtf8(text.view()), c.expect) << c.in;
    }
}

TEST(AddressText, StripTownMarkRemovesWholeCharactersOnly)
{
    CString out;
    StripTownMark(out, Utf8ToCp932("町田町本町").c_str());
    EXPECT_EQ(Cp932ToUtf8(out.view()), "田本");
    // "町" is 92 AC; its bytes across two other characters stay.
    const std::string across = std::string("\x81\x92") + "\xAC";
    // 81 92 is one character and AC a single-byte one, so a search by bytes alone would find 92 AC
    // across them.
    StripTownMark(out, across.c_str());
    EXPECT_EQ(out.str(), across);
}

} // namespace
