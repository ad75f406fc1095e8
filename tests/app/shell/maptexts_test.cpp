// The texts made from the map's names and values: the layer bar's labels,
// the page in the title, the scale pane, and the values read from the
// display size and the telephone numbers' change date.

#include "app/shell/maptexts.h"

#include "platform/text/cp932.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

using platform::text::Cp932Literal;
using platform::text::Cp932ToUtf8;

std::string Utf8(const CString& text) { return Cp932ToUtf8(text.view()); }

TEST(MapTexts, LayerButtonLabels)
{
    const struct {
        const char* title;
        const char* label;
    } cases[] = {
        {"関東甲信越地方図", " 関東地方図 "},           // a regional map keeps its 図
        {"１／２０万図", " 20万 "},                       // the fraction and the 図 go
        {"１／１００万図", " 100万 "},
        {"日本全図", " 日本全図 "},                       // the whole-country maps keep it
        {"世界全図", " 世界全図 "},
        {"市街図レベル１", " 市街１ "},
        {"地図", " 地 "},
        {"", "  "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8(LayerButtonLabel(Cp932Literal(c.title).c_str())), c.label) << c.title;
}

TEST(MapTexts, PageInTheTitle)
{
    const struct {
        const char* page;
        const char* name;
        const char* suffix;
    } cases[] = {
        {"12", "東京（Ｌ）", " < 東京（左）( 12ﾍﾟｰｼﾞ ) >"},
        {"12l", "東京（Ｒ）", " < 東京（右）( 12ﾍﾟｰｼﾞ ) >"},  // halves are the name's, in any case
        {"a", "横浜", " < 横浜( Aﾍﾟｰｼﾞ ) >"},                    // one character
        {"A1", "横浜", " < 横浜( A1ﾍﾟｰｼﾞ ) >"},                   // a digit second
        {"AB", "横浜", " < 横浜( AB ) >"},
        {"IDX3", "索引", " < 索引 >"},                            // the index and works pages
        {"0wk", "作業", " < 作業 >"},
        {"LR", "横浜", " < 横浜 >"},                               // nothing left of the page
        {"12", "", ""},                                           // no name, no page
        {"", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8(PageTitleSuffix(c.page, Cp932Literal(c.name).c_str())), c.suffix) << c.page << " " << c.name;
}

TEST(MapTexts, ScalePaneRoundsToTwoDigitsAndGroupsThem)
{
    const struct {
        LONG denominator;
        const char* text;
    } cases[] = {
        {1234, "ｽｹｰﾙ [約 1：1,200]"},
        {125000, "ｽｹｰﾙ [約 1：130,000]"},
        {95, "ｽｹｰﾙ [約 1：100]"},
        {1049, "ｽｹｰﾙ [約 1：1,000]"},
        {1050, "ｽｹｰﾙ [約 1：1,100]"},
        {2450000, "ｽｹｰﾙ [約 1：2,500,000]"},
        {994999, "ｽｹｰﾙ [約 1：990,000]"},
        {995000, "ｽｹｰﾙ [約 1：1,000,000]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8(ScalePaneText(c.denominator)), c.text) << c.denominator;
    EXPECT_EQ(GroupThousands(1234567), "1,234,567");
    EXPECT_EQ(GroupThousands(1000001), "1,000,001");
    EXPECT_EQ(GroupThousands(0), "0");
}

TEST(MapTexts, DisplayWidthFromTheSetting)
{
    const struct {
        const char* setting;
        BOOL read;
        double width;
    } cases[] = {
        {"1 15", TRUE, 304},          // 15 inches: trunc(15 x 25.4 x 0.2 x 4.0)
        {"1 15.5", TRUE, 314},
        {"2 300.000000", TRUE, 300},  // millimetres as they are
        {"0 15", FALSE, 0},
        {"1 0", FALSE, 0},
        {"1", FALSE, 0},
        {"", FALSE, 0},
        {"inch", FALSE, 0},
        {"1 0.04", FALSE, 0},         // not a millimetre: nothing to divide by
        {"2 -300", FALSE, 0},
    };
    for (const auto& c : cases) {
        double width = 0;
        EXPECT_EQ(DisplayWidthFromSetting(c.setting, &width), c.read) << c.setting;
        if (c.read) {
            EXPECT_EQ(width, c.width) << c.setting;
        }
    }
    // 10 pixels spanning 150.4 m on a screen of 0.3 mm a pixel: 1:50,000.
    const struct {
        double metres;
        double mmPerPixel;
        BOOL counted;
        LONG denominator;
    } scales[] = {
        {150.4, 0.3, TRUE, 50000},
        {-150.4, 0.3, TRUE, 50000},
        {200000, 0.3, TRUE, 66666666},     // the widest layer the pane shows
        {200000, 0.0004, FALSE, 0},        // a screen of half a millimetre: no LONG
    };
    for (const auto& c : scales) {
        LONG denominator = -1;
        EXPECT_EQ(ScaleDenominatorOf(c.metres, c.mmPerPixel, &denominator), c.counted) << c.metres << " " << c.mmPerPixel;
        if (c.counted) {
            EXPECT_EQ(denominator, c.denominator) << c.metres << " " << c.mmPerPixel;
        }
    }
}

TEST(MapTexts, TheTelephoneNumbersChangeWhenTheirDatePassed)
{
    std::tm now{};
    now.tm_year = 1999 - 1900;
    now.tm_mon = 0;
    now.tm_mday = 1;
    now.tm_hour = 2;
    now.tm_min = 0;
    const std::string date = Cp932Literal("1999年01月01日02:00");
    EXPECT_FALSE(IsChangeDatePassed(date.c_str(), now)) << "the very minute";
    now.tm_min = 1;
    EXPECT_TRUE(IsChangeDatePassed(date.c_str(), now)) << "a minute later";
    now = {};
    now.tm_year = 2000 - 1900;
    now.tm_mday = 1;
    EXPECT_TRUE(IsChangeDatePassed(Cp932Literal("999年12月31日23:59").c_str(), now)) << "a short year is a year";
    EXPECT_FALSE(IsChangeDatePassed(Cp932Literal("1999年1月1日2時").c_str(), now)) << "a date that does not read";
    EXPECT_FALSE(IsChangeDatePassed("", now));
}

// A number of the date past 32 bits is held at the range's end, not cut to
// low bits that make another date.
TEST(MapTexts, AChangeDateOfHugeNumbersIsNoOtherDate)
{
    std::tm now{};
    now.tm_year = 2026 - 1900;
    now.tm_mon = 5;
    now.tm_mday = 15;
    struct Case {
        const char* date;
        bool passed;
    };
    const Case cases[] = {
        {"4294969296年01月01日02:00", false},  // not the year 2000
        {"2026年4294967297月01日00:00", false},  // not January
        {"-4294965196年01月01日00:00", true},   // not the year 2100
        {"-1年01月01日00:00", true},
        {"x年01月01日00:00", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsChangeDatePassed(Cp932Literal(c.date).c_str(), now), c.passed) << c.date;
    }
}

} // namespace
