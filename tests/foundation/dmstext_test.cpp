#include "foundation/dmstext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(DmsText, SplitsAngles)
{
    struct MsecCase { LONG milliseconds; CDms expect; };
    const MsecCase counts[] = {
        {126000000, {35, 0, 0}},
        {-1, {0, 0, -1}},
        {127815500, {35, 30, 15500}},
        {-127815500, {-35, -30, -15500}},
        {INT32_MIN, {-596, -31, -23648}},
    };
    for (const MsecCase& c : counts) {
        const CDms dms = MsecToDms(c.milliseconds);
        EXPECT_EQ(dms.degrees, c.expect.degrees) << c.milliseconds;
        EXPECT_EQ(dms.minutes, c.expect.minutes) << c.milliseconds;
        EXPECT_EQ(dms.milliseconds, c.expect.milliseconds) << c.milliseconds;
    }

    struct DegCase { double degrees; CDms expect; };
    const DegCase angles[] = {
        {35.5, {35, 30, 0}},
        {-35.5, {-35, -30, 0}},
        {135.25, {135, 15, 0}},
        {0.5, {0, 30, 0}},
        {35.0 + 30.0 / 60 + 15.5 / 3600 + 1e-12, {35, 30, 15500}},
        {kNaN, {0, 0, 0}},
        {1e300, {INT32_MAX, 0, 0}},
        {-std::numeric_limits<double>::infinity(), {INT32_MIN, 0, 0}},
    };
    for (const DegCase& c : angles) {
        const CDms dms = DegToDms(c.degrees);
        EXPECT_EQ(dms.degrees, c.expect.degrees) << c.degrees;
        EXPECT_EQ(dms.minutes, c.expect.minutes) << c.degrees;
        EXPECT_EQ(dms.milliseconds, c.expect.milliseconds) << c.degrees;
    }
}

TEST(DmsText, ParsesWholeNumberText)
{
    struct Case { const char* text; double degrees; };
    const Case cases[] = {
        {"35/30/0", 35.5},
        {"-35/30/0", -35.5},
        // The sign is the degree field's, "-0" included: an angle within a
        // degree of 0 keeps its side.
        {"0/30/0", 0.5},
        {"-0/30/0", -0.5},
        {" -0/30/0", -0.5},
        {"0/-30/0", -0.5},  // as FormatDmsMsecText writes -0.5
        {"35/30/15500", 35.0 + 30.0 / 60 + 15.5 / 3600},
        {"35/-30/0", 34.5}, // positive degrees keep each field's own sign
        {"-35/-30/-15500", -35.0 - 30.0 / 60 - 15.5 / 3600},
        {"139", 139.0},     // missing fields count as 0
        {"", 0.0},
        {"abc", 0.0},
        {"35 30 0", 35.0},  // fields are separated by '/' only
        // Damaged fields saturate instead of overflowing.
        {"99999999999999999999/0/0", 9223372036854775807.0},
        {"-35/99999999999999999999/0", -35.0 - 9223372036854775807.0 / 60},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ParseDmsText(c.text), c.degrees) << '"' << c.text << '"';
}

TEST(DmsText, Formats)
{
    struct Case { double degrees; const char* text; };
    const Case cases[] = {
        {-35.5, "-35/30/ 0.00"},
        {135.25, "135/15/ 0.00"},
        {35.5, " 35/30/ 0.00"},
        {0.5, "  0/30/ 0.00"},
        {35.0 + 40.0 / 60 + 30.25 / 3600 + 1e-12, " 35/40/30.25"},
        {kNaN, "  0/ 0/ 0.00"},
        {1e300, "2147483647/ 0/ 0.00"},  // would have overrun a 14-byte buffer
        {-0.309, " -0/18/32.40"},        // the sign of an angle under a degree
        {-0.0000001, "  0/ 0/ 0.00"},     // shown as 0, without a sign
        {45.4999997, " 45/30/ 0.00"},     // never 60.00 seconds...
        {-59.9999999, "-60/ 0/ 0.00"},    // ...nor 60 minutes
        {45.4999985, " 45/29/59.99"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(FormatDmsText(c.degrees), c.text) << c.degrees;

    // Read back as whole numbers the seconds end at the point; an angle
    // within a degree of 0 comes back on its own side.
    for (const double degrees : {35.5, 0.5, -0.5, -35.5}) {
        EXPECT_DOUBLE_EQ(ParseDmsText(FormatDmsText(degrees)), degrees) << degrees;
        double read = 0;
        ParseDmsTextMsec(FormatDmsText(degrees), read);
        EXPECT_DOUBLE_EQ(read, degrees) << degrees;
    }
}

// Whole milliseconds, rounded to the nearest: what ParseDmsText reads back
// to the same millisecond, an angle on a whole minute with a 0 beyond it.
TEST(DmsText, FormatsWholeMilliseconds)
{
    struct Case { double degrees; const char* text; };
    const Case cases[] = {
        {35.6581, "35/39/29160"},
        {35.5, "35/30/0"},
        {30.0 + 1.0 / 60, "30/1/0"},     // not 30/0/59999
        {35.0 + 41.0 / 60, "35/41/0"},
        {-35.6581, "-35/-39/-29160"},
        {-0.5, "0/-30/0"},
        {0.5, "0/30/0"},
        {-0.0001, "0/0/-360"},
        {35.0 + 0.4996 / 3600000, "35/0/0"},
        {35.0 + 0.5001 / 3600000, "35/0/1"},
        {kNaN, "0/0/0"},
        {1e300, "596/31/23647"},         // held at the end of 32 bits
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(FormatDmsMsecText(c.degrees), c.text) << c.degrees;
        // Angles of a place read back to the same millisecond.
        if (std::fabs(c.degrees) <= 360.0) {
            EXPECT_NEAR(ParseDmsText(FormatDmsMsecText(c.degrees)) * 3600000.0, c.degrees * 3600000.0, 0.5)
                << c.degrees;
        }
    }
}

TEST(DmsText, ParsesSecondsText)
{
    struct Case { const char* text; double degrees; };
    const Case cases[] = {
        {"35/30/15.5", 127815500 * 2.7777777777777776e-7},
        {"-35/30/15.5", -127815500 * 2.7777777777777776e-7},
        {"0/30/0", 0.5},
        {"-0/30/15.5", -1815500 * 2.7777777777777776e-7},
        {"35/30/15.0005", 127815000 * 2.7777777777777776e-7},  // truncated to whole milliseconds
        {"35/30/nan", 35.5},  // seconds that are not a number count as 0
        {"35/30/inf", 35.5},
        {"35", 35.0},
        {"2147483647/0/0", 2147483647.0},
        {"99999999999/0/0", 2147483647.0},  // held at the end of the int range
        {"35/99999999999/0", (60.0 * 35 + 2147483647.0) * 60000.0 * 2.7777777777777776e-7},
    };
    for (const Case& c : cases) {
        double degrees = -1;
        ParseDmsTextMsec(c.text, degrees);
        EXPECT_DOUBLE_EQ(degrees, c.degrees) << '"' << c.text << '"';
    }
}

} // namespace
