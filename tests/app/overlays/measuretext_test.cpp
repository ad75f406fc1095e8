// The measurement dialog's result texts.

#include "app/overlays/measuretext.h"
#include "platform/text/cp932.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The texts come in code page 932 while the literals here are UTF-8, so both sides must be in one
// encoding before they are compared.
std::string Utf8(const CString& text) { return platform::text::Cp932ToUtf8(text.str()); }

TEST(MeasureTextTest, NumbersAreGroupedByThousands)
{
    struct Case {
        double value;
        const char* text;
    };
    // 999.96 must be rounded before it is grouped, or it would come out as 1000.0 without its
    // comma. The minus sign does not count as a digit: -123.4 gets no comma after the sign.
    const Case cases[] = {{1234567.8, "1,234,567.8"}, {123.4, "123.4"}, {1000.0, "1,000.0"}, {999.96, "1,000.0"},
                          {0.04, "0.0"},          {-1234.5, "-1,234.5"}, {-123.4, "-123.4"}};
    for (const Case& c : cases)
        EXPECT_EQ(GroupedNumber(c.value).str(), c.text) << c.value;
    EXPECT_EQ(GroupedInteger(1234).str(), "1,234");
    EXPECT_EQ(GroupedInteger(999).str(), "999");
}

TEST(MeasureTextTest, DistancesShowWalkingAndDrivingTimes)
{
    struct Case {
        double metres;
        const char* text;
    };
    // Walking goes at 80 metres a minute, so 4,800 m take 60 minutes, shown as 1 hour 0 minutes.
    // Driving goes at 40 km an hour: 4,800 m take 7.2 minutes and show 7.
    const Case cases[] = {
        {41.0, "\n［距離］\n  41.0 (m)\n  0.0 (km)\n  徒歩 1 分\n  自動車 0 分"},
        {4800.0, "\n［距離］\n  4,800.0 (m)\n  4.8 (km)\n  徒歩 1 時間 0 分\n  自動車 7 分"},
        {0.0, "\n［距離］\n  0.0 (m)\n  0.0 (km)\n  徒歩 0 分\n  自動車 0 分"},
        {300000.0, "\n［距離］\n  300,000.0 (m)\n  300.0 (km)\n  徒歩 62 時間 30 分\n  自動車 7 時間 30 分"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8(DistanceText(c.metres)), c.text) << c.metres;
}

TEST(MeasureTextTest, AreasInSquareMetresHectaresAndTsubo)
{
    // One tsubo counts as 3.3 square metres here: 10,000 / 3.3 = 3,030.3.
    EXPECT_EQ(Utf8(AreaText(10000.0)), "\n［面積］\n  10,000.0 (平方m)\n  1.0 (ha)\n  3,030.3 (坪)\n");
    EXPECT_EQ(Utf8(NoAreaText()), "\n面積を測定できません\n");
}

TEST(MeasureTextTest, AzimuthsNameTheirCompassPoints)
{
    struct Case {
        double azimuth;
        const char* name;
    };
    // Each of the 16 names spans 22.5 degrees about its direction, and 11.25 itself already
    // belongs to the next one.
    const Case cases[] = {{11.25, "北北東"}, {11.24, "北"},  {-180.0, "南"},   {180.0, "南"},
                          {0.0, "北"},       {90.0, "東"},   {-90.0, "西"},    {-11.26, "北北西"}};
    for (const Case& c : cases)
        EXPECT_EQ(Utf8(CompassName(c.azimuth)), c.name) << c.azimuth;
    EXPECT_EQ(Utf8(CompassName(std::nan(""))), "");
}

TEST(MeasureTextTest, DirectionsShowAngleAndName)
{
    EXPECT_EQ(Utf8(AngleText(11.25)), " 11度15分 0.00秒");
    // The fraction 0.5125 is 30.75 minutes, hence 30 minutes and 45 seconds; only the degrees
    // carry the sign.
    EXPECT_EQ(Utf8(AngleText(-135.5125)), "-135度30分45.00秒");
    EXPECT_EQ(Utf8(DirectionText(90.0, -90.0)),
              "\n・基準点から見た測定点\n［向き］   90度 0分 0.00秒 (東)\n・測定点から見た基準点\n［向き］  -90度 0分 0.00秒 (西)\n");
}

} // namespace
