// What the navigation dialogs compute from what the user typed.

#include "app/shell/navigationvalues.h"

#include "platform/text/cp932.h"

#include <gtest/gtest.h>

namespace {

using platform::text::Cp932Literal;

TEST(NavigationValues, DisplaySizeConvertsBetweenUnits)
{
    EXPECT_EQ(InchToMillimetresText("15.5"), "314");  // 314.96 truncated
    // This way rounds to a tenth instead of cutting: 314 / 20.32 = 15.45 gives 15.5.
    EXPECT_EQ(MillimetresToInchText("314"), "15.5");
    // Only the input is held to a range, not the result: 620 gives 30.5, above the 30.0 inches
    // allowed, and 90 on the next line gives 4.4, below the 5.0.
    EXPECT_EQ(MillimetresToInchText("620"), "30.5");
    EXPECT_EQ(MillimetresToInchText("90"), "4.4");
    // 30 x 20.32 = 609.6, cut to 609, so the largest size in inches stays short of the 620 allowed
    // in millimetres.
    EXPECT_EQ(InchToMillimetresText("30"), "609");
    EXPECT_EQ(MillimetresToInchText("89"), "") << "out of range empties the text";
    EXPECT_EQ(MillimetresToInchText("621"), "");
    EXPECT_EQ(MillimetresToInchText("4294967396"), "") << "past 32 bits, not the 100 of its low bits";
    // A tenth below the lower limit of 5.0 inches; the next line is a tenth above the upper one of
    // 30.0.
    EXPECT_EQ(InchToMillimetresText("4.9"), "");
    EXPECT_EQ(InchToMillimetresText("30.1"), "");
}

TEST(NavigationValues, DisplaySizeChecks)
{
    const struct {
        const char* text;
        int unit;
        // Compared byte for byte with the literals of this source, without the Cp932Literal that
        // the hemisphere names below need.
        const char* problem;  // nullptr: accepted
        double size;
    } cases[] = {
        {"", kDisplayInch, "サイズが未入力です", 0},
        {"15.55", kDisplayInch, "小数点以下桁数が多すぎます", 0},
        {"1.2.3", kDisplayInch, "小数点の数が多すぎます", 0},
        {"-5", kDisplayInch, "整数を入力してください", 0},
        {"300.0", kDisplayMillimetre, "整数を入力してください", 0},
        {"30.5", kDisplayInch, "５．０から３０．０の範囲で入力してください", 0},
        {"4.9", kDisplayInch, "５．０から３０．０の範囲で入力してください", 0},
        {"621", kDisplayMillimetre, "９０から６２０の範囲で入力してください", 0},
        {"89", kDisplayMillimetre, "９０から６２０の範囲で入力してください", 0},
        // Past 32 bits, not the 100 of its low bits.
        {"4294967396", kDisplayMillimetre, "９０から６２０の範囲で入力してください", 0},
        {"15.5", kDisplayInch, nullptr, 15.5},
        {"30", kDisplayInch, nullptr, 30},
        {"620", kDisplayMillimetre, nullptr, 620},
        {"90", kDisplayMillimetre, nullptr, 90},
    };
    // The table also fixes which complaint wins. "-5" is refused for its sign before its range,
    // and "300.0" for its point, although 300 millimetres would be accepted.
    for (const auto& c : cases) {
        double size = 0;
        // The result is the message itself, or nullptr when the text is accepted; the size is
        // looked at in that case alone.
        const char* problem = CheckDisplaySize(c.text, c.unit, &size);
        if (c.problem) {
            ASSERT_NE(problem, nullptr) << c.text;
            EXPECT_STREQ(problem, c.problem) << c.text;
        } else {
            EXPECT_EQ(problem, nullptr) << c.text;
            // Exact comparison works here because 15.5, 30, 620 and 90 have exact binary forms.
            EXPECT_EQ(size, c.size) << c.text;
        }
    }
}

// The seconds stay text, as typed, so that a case can pass "abc" or "nan"; degrees and minutes are
// numbers already. The hemisphere names are converted to CP932, the encoding the entry holds them
// in.
CLatLongEntry Entry(const char* north, int latDeg, int latMin, const char* latSec, const char* east, int lonDeg,
                    int lonMin, const char* lonSec)
{
    CLatLongEntry entry;
    entry.latitudeHemisphere = Cp932Literal(north).c_str();
    entry.latitudeDegrees = latDeg;
    entry.latitudeMinutes = latMin;
    entry.latitudeSeconds = latSec;
    entry.longitudeHemisphere = Cp932Literal(east).c_str();
    entry.longitudeDegrees = lonDeg;
    entry.longitudeMinutes = lonMin;
    entry.longitudeSeconds = lonSec;
    return entry;
}

TEST(NavigationValues, PositionsTypedInDegrees)
{
    // Latitude has to stay below 90 degrees, while longitude may be exactly 180 but not a
    // thousandth of a second more. Minutes and seconds above 59 carry over: 35 degrees 75 minutes
    // is 36.25, and 90 seconds add 0.025. South and west come out negative.
    const struct {
        const char* what;
        CLatLongEntry entry;
        BOOL valid;
        double latitude;
        double longitude;
    } cases[] = {
        {"90 N refused", Entry("北緯", 90, 0, "0", "東経", 139, 0, "0"), FALSE, 0, 0},
        {"89 59 59.9 N", Entry("北緯", 89, 59, "59.999", "東経", 0, 0, "0"), TRUE, 89.99999972222222, 0},
        {"180 E accepted", Entry("北緯", 35, 0, "0", "東経", 180, 0, "0"), TRUE, 35, 180},
        {"180 00 00.001 E refused", Entry("北緯", 35, 0, "0", "東経", 180, 0, "0.001"), FALSE, 0, 0},
        {"10 W", Entry("北緯", 35, 0, "0", "西経", 10, 0, "0"), TRUE, 35, -10},
        {"150 W", Entry("北緯", 35, 0, "0", "西経", 150, 0, "0"), TRUE, 35, -150},
        {"35 S", Entry("南緯", 35, 0, "0", "東経", 139, 30, "0"), TRUE, -35, 139.5},
        {"35 75 is 36 15", Entry("北緯", 35, 75, "0", "東経", 139, 0, "90"), TRUE, 36.25, 139.025},
        {"negative minutes", Entry("北緯", 0, -1, "0", "東経", 139, 0, "0"), FALSE, 0, 0},
        {"blanks round the seconds", Entry("北緯", 35, 0, " 1.5 ", "東経", 139, 0, "0"), TRUE, 35.000416666666666, 139},
        // Seconds that are no number in range are refused, not read as 0
        // or turned into a count out of range.
        {"seconds no number", Entry("北緯", 35, 0, "abc", "東経", 139, 0, "0"), FALSE, 0, 0},
        {"seconds with more", Entry("北緯", 35, 0, "1.5x", "東経", 139, 0, "0"), FALSE, 0, 0},
        {"seconds empty", Entry("北緯", 35, 0, "", "東経", 139, 0, "0"), FALSE, 0, 0},
        {"seconds 1e300", Entry("北緯", 35, 0, "0", "東経", 139, 0, "1e300"), FALSE, 0, 0},
        {"seconds inf", Entry("北緯", 35, 0, "0", "東経", 139, 0, "inf"), FALSE, 0, 0},
        {"seconds nan", Entry("北緯", 35, 0, "0", "東経", 139, 0, "nan"), FALSE, 0, 0},
    };
    for (const auto& c : cases) {
        double latitude = 0, longitude = 0;
        EXPECT_EQ(LatLongOfEntry(c.entry, &latitude, &longitude), c.valid) << c.what;
        // What a refused entry leaves in the two results is not part of the test.
        if (!c.valid)
            continue;
        // A thousandth of a second of arc is about 2.8e-7 degree, so an error of a single such
        // step would fail here.
        EXPECT_NEAR(latitude, c.latitude, 1e-9) << c.what;
        EXPECT_NEAR(longitude, c.longitude, 1e-9) << c.what;
    }
}

TEST(NavigationValues, AMapCentreAsTheDialogShowsIt)
{
    const CLatLongEntry east = LatLongEntryOf(CLatLong(35.681236, 139.5));
    EXPECT_EQ(east.longitudeHemisphere, Cp932Literal("東経").c_str());
    EXPECT_EQ(east.longitudeDegrees, 139);
    EXPECT_EQ(east.longitudeMinutes, 30);
    EXPECT_EQ(east.longitudeSeconds, "0.0");
    EXPECT_EQ(east.latitudeHemisphere, Cp932Literal("北緯").c_str());
    EXPECT_EQ(east.latitudeDegrees, 35);
    EXPECT_EQ(east.latitudeMinutes, 40);
    // 35.681236 degrees is 128,452,449.6 thousandths of a second. Half a thousandth added and the
    // rest cut off gives 128,452,450, which is 52.450 seconds and shows as "52.5"; the exact
    // 52.4496 would have shown as "52.4".
    EXPECT_EQ(east.latitudeSeconds, "52.5");

    // South and west: the half millisecond added before the truncation
    // leaves them a millisecond short of the whole minute, which shows as
    // the whole minute, as the status bar shows it, not as "60.0" seconds.
    const CLatLongEntry west = LatLongEntryOf(CLatLong(-33.5, -150.25));
    EXPECT_EQ(west.latitudeHemisphere, Cp932Literal("南緯").c_str());
    // -33.5 degrees is -120,600,000 thousandths of a second; with the half added and cut towards
    // zero it is -120,599,999, or 33 degrees 29 minutes 59.999 seconds. Rounding the seconds has
    // to carry into the minutes to give 30 and "0.0".
    EXPECT_EQ(west.latitudeDegrees, 33);
    EXPECT_EQ(west.latitudeMinutes, 30);
    EXPECT_EQ(west.latitudeSeconds, "0.0");
    EXPECT_EQ(west.longitudeHemisphere, Cp932Literal("西経").c_str());
    EXPECT_EQ(west.longitudeDegrees, 150);
    EXPECT_EQ(west.longitudeMinutes, 15);
    EXPECT_EQ(west.longitudeSeconds, "0.0");
    double latitude = 0, longitude = 0;
    ASSERT_TRUE(LatLongOfEntry(west, &latitude, &longitude)) << "the round trip";
    // The entry shows tenths of a second, about 2.8e-5 degree, so a round trip this close holds
    // for positions on a whole minute, as both of these are.
    EXPECT_NEAR(latitude, -33.5, 1e-6);
    EXPECT_NEAR(longitude, -150.25, 1e-6);
}

} // namespace
