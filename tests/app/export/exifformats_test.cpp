/*
 * Checks, mostly by tables of inputs and expected results, the free functions for naming a
 * bearing, shifting a position between datums, fitting a picture into a frame, turning an arrow,
 * reporting an image status and recognising JPEG names. The tests share no state and may run in
 * any order. The datum test also compares against ReferenceShift(), which reaches the result by
 * another method.
 */
#include "app/export/exifformats.h"

#include "foundation/datumshift.h"

#include "platform/text/cp932.h"
#include "platform/win/messagebox.h"

#include "support/dialogdriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using platform::text::Cp932ToUtf8;

namespace {

TEST(DirectionName, SixteenSectorsWithTheirBounds)
{
    struct Case {
        float bearing;
        const char* name;
    };
    // Sectors are 22.5 degrees wide and centred on their direction, so north runs from 348.75
    // round to just below 11.25. A lower bound belongs to its own sector, and quarters are exact
    // in a float, so the bounds can be tested directly. Outside 0 to 360, and for NaN, the name is
    // empty.
    const Case cases[] = {
        {0, "北"},          {11.24f, "北"},     {11.25f, "北北東"}, {33.75f, "北東"},   {56.25f, "東北東"},
        {90, "東"},         {123.75f, "南東"},  {180, "南"},        {191.25f, "南南西"}, {236.25f, "西南西"},
        {270, "西"},        {303.75f, "北西"},  {348.74f, "北北西"}, {348.75f, "北"},    {360, "北"},
        {-0.1f, ""},        {360.1f, ""},       {std::numeric_limits<float>::quiet_NaN(), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cp932ToUtf8(DirectionName(c.bearing).view()), c.name) << c.bearing;
}

// The geodetic latitude of a point in space, by Bowring's formula rather
// than by iteration, as the reference for the shift.
void ReferenceShift(double latitude, double longitude, double& outLatitude, double& outLongitude)
{
    const double pi = std::acos(-1.0);
    // e1 and e2 are squared eccentricities already, of the WGS84 and Bessel ellipsoids, so they
    // are not squared again below.
    const double a1 = 6378137.0, e1 = 0.0066943799901413165;
    const double a2 = 6377397.155, e2 = 0.006674372227347433;
    const double phi = latitude * pi / 180, lambda = longitude * pi / 180;
    const double n = a1 / std::sqrt(1 - e1 * std::sin(phi) * std::sin(phi));
    // The point is taken at height zero on the first ellipsoid, in metres from its centre; the
    // three added numbers move it to the other datum's origin.
    const double x = n * std::cos(phi) * std::cos(lambda) + 146.43;
    const double y = n * std::cos(phi) * std::sin(lambda) - 507.89;
    const double z = n * (1 - e1) * std::sin(phi) - 681.46;
    const double b = a2 * std::sqrt(1 - e2);
    const double ep2 = (a2 * a2 - b * b) / (b * b);
    const double p = std::hypot(x, y);
    // theta is the auxiliary angle that lets the next formula give the latitude in one step, far
    // closer than the test's tolerance.
    const double theta = std::atan2(z * a2, p * b);
    outLatitude = std::atan2(z + ep2 * b * std::pow(std::sin(theta), 3), p - e2 * a2 * std::pow(std::cos(theta), 3)) *
                  180 / pi;
    outLongitude = std::atan2(y, x) * 180 / pi;
}

TEST(ShiftDatum, MovesAWgs84PositionOntoTheTokyoDatum)
{
    // The datum origin in Tokyo: 35°39'29.1572"N 139°44'28.8759"E on the
    // world datum lies at 35°39'17.5148"N 139°44'40.5020"E on the Tokyo datum;
    // three parameters reach it within about a second of arc.
    LONG latitude = ((35 * 60 + 39) * 60) * 1000 + 29157;
    LONG longitude = ((139 * 60 + 44) * 60) * 1000 + 28876;
    // ShiftDatum() writes over its arguments, so the starting point is kept for the reference and
    // for the way back.
    const LONG wgsLatitude = latitude, wgsLongitude = longitude;
    ASSERT_EQ(ShiftDatum(wgs84ToTokyo, &latitude, &longitude, 0), 0);
    EXPECT_NEAR(latitude, ((35 * 60 + 39) * 60) * 1000 + 17515, 1500);
    EXPECT_NEAR(longitude, ((139 * 60 + 44) * 60) * 1000 + 40502, 1500);

    double refLatitude = 0, refLongitude = 0;
    ReferenceShift(wgsLatitude / 3600000.0, wgsLongitude / 3600000.0, refLatitude, refLongitude);
    // Three thousandths of a second of arc are about nine centimetres on the ground.
    EXPECT_NEAR(latitude, refLatitude * 3600000, 3);
    EXPECT_NEAR(longitude, refLongitude * 3600000, 3);

    // And back again.
    ASSERT_EQ(ShiftDatum(tokyoToWgs84, &latitude, &longitude, 0), 0);
    EXPECT_NEAR(latitude, wgsLatitude, 3);
    EXPECT_NEAR(longitude, wgsLongitude, 3);
}

TEST(FitRect, KeepsTheProportionsAndCentres)
{
    struct Case {
        CRect rect;
        int width, height;
        CFitRect expect;
    };
    // A square in a 160 by 80 frame is limited to 80 and starts at (160 - 80) / 2 = 40. A 200 by
    // 100 picture in the offset frame becomes 100 by 50, at y = 10 + 25. A width of zero has no
    // proportions and gets the whole frame.
    const Case cases[] = {
        {{0, 0, 160, 120}, 320, 240, {0, 0, 160, 120}},
        {{0, 0, 160, 80}, 100, 100, {40, 0, 80, 80}},
        {{10, 10, 110, 110}, 200, 100, {10, 35, 100, 50}},
        {{0, 0, 160, 120}, 0, 50, {0, 0, 160, 120}},
    };
    for (const Case& c : cases) {
        const CFitRect fit = FitRect(c.rect, c.width, c.height);
        EXPECT_EQ(fit.x, c.expect.x);
        EXPECT_EQ(fit.y, c.expect.y);
        EXPECT_EQ(fit.width, c.expect.width);
        EXPECT_EQ(fit.height, c.expect.height);
    }
}

TEST(ArrowPoints, TurnByTheBearingWithTheirOwnPi)
{
    const CRect frame(0, 0, 100, 100);
    struct Case {
        float bearing;
        std::array<CPoint, 4> points;  // tail, right, tip, left
    };
    // Around the centre (50, 50), tail and tip lie 18 away and the sides 3. At 90 degrees the tip
    // falls just short of x = 68 and is cut to 67.
    const Case cases[] = {
        {0, {CPoint(50, 68), CPoint(53, 50), CPoint(50, 32), CPoint(47, 50)}},
        // 3.1416 is a hair above pi: the sine at 90 degrees falls short of
        // 1, the cosine is slightly negative, and truncation shows both.
        {90, {CPoint(32, 49), CPoint(49, 52), CPoint(67, 50), CPoint(50, 47)}},
        {180, {CPoint(50, 32), CPoint(47, 49), CPoint(49, 67), CPoint(52, 50)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArrowPoints(frame, c.bearing, 18, 3), c.points) << c.bearing;
}

// The base class answers the message boxes, which would otherwise wait for a person, and collects
// their texts.
class ImageErrorTest : public wintest::BoxAnsweringTest {};

TEST_F(ImageErrorTest, EachStatusHasItsMessage)
{
    const std::pair<int, const char*> cases[] = {
        {1002, "メモリエラー"},
        {1003, "サポートされていない画像形式です"},
        {1100, "処理できない画像フォーマットです"},
        {1101, "DLLバージョンエラー"},
        {0, "画像ファイルエラー"},
        {1, "画像ファイルエラー"},
    };
    for (const auto& [status, text] : cases)
        ShowImageError(status);
    // Stops the test on a differing count, before the loop uses the box index on the table.
    ASSERT_EQ(m_boxes.size(), std::size(cases));
    for (size_t i = 0; i < m_boxes.size(); ++i)
        EXPECT_EQ(m_boxes[i], cases[i].second);
}

TEST(IsJpegFileName, TakesTheLoadersExtensions)
{
    // Extensions match all in lower case or all in upper case; a mixed "Jpg", a name without a dot
    // and a longer extension do not.
    for (const char* name : {"a.jpg", "a.JPG", "a.jpe", "a.JPE", "a.jpeg", "a.JPEG"})
        EXPECT_TRUE(IsJpegFileName(name)) << name;
    for (const char* name : {"a.Jpg", "a.tif", "jpg", "a.jpegx"})
        EXPECT_FALSE(IsJpegFileName(name)) << name;
}

} // namespace
