// The position texts of the document's automation interface: what reads,
// what is refused, and that every written text reads back as its angle.

#include "app/shell/positiontext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(PositionText, ReadsThreeNumbersOnly)
{
    struct Case {
        const char* text;
        BOOL read;
        double degrees;
    };
    const Case cases[] = {
        {"35/40/00000", TRUE, 35.0 + 40.0 / 60},
        {"139/45/30000", TRUE, 139.75 + 30.0 / 3600},
        {"-35/30/00000", TRUE, -35.5},        // a negative degree takes the rest off
        {"-35/-30/00000", TRUE, -35.5},       // as magnitudes
        {"00/-30/00000", TRUE, -0.5},         // otherwise each field keeps its sign
        {"00/00/-01000", TRUE, -1.0 / 3600},
        {"35/40", FALSE, 0},
        {"35", FALSE, 0},
        {"", FALSE, 0},
        {"35.5/40/0", FALSE, 0},
        {"north", FALSE, 0},
    };
    for (const Case& c : cases) {
        double degrees = 0;
        EXPECT_EQ(ParsePositionText(c.text, &degrees), c.read) << c.text;
        EXPECT_NEAR(degrees, c.degrees, 1e-9) << c.text;
    }
    double untouched = 7;
    EXPECT_FALSE(ParsePositionText(nullptr, &untouched));
    EXPECT_EQ(untouched, 7);
}

TEST(PositionText, WritesWhatReadsBack)
{
    struct Case {
        double degrees;
        const char* text;
    };
    const Case cases[] = {
        {35.5, "35/30/00000"},
        {30.0 + 1.0 / 60, "30/01/00000"},
        {139.0 + 45.0 / 60 + 1.5 / 3600, "139/45/01500"},
        {-35.5, "-35/30/00000"},
        {-0.5, "00/-30/00000"},
        {-0.25 / 3600, "00/00/-0250"},    // the width counts the sign
        {0.0, "00/00/00000"},
        {179.99999999, "180/00/00000"},   // rounded to the millisecond
    };
    for (const Case& c : cases) {
        const CString text = FormatPositionText(c.degrees);
        EXPECT_EQ(text, CString(c.text)) << c.degrees;
        double back = 0;
        EXPECT_TRUE(ParsePositionText(text, &back));
        EXPECT_NEAR(back, c.degrees, 0.5 / 3600000) << c.text;
    }
}

} // namespace
