/*
 * Checks the scale bar, the ratio text and the map caption in two ways. The bar length and the
 * ratio text are computed from numbers alone and compared with tables. The drawing functions paint
 * through a CDC onto a white QImage, and the tests then look for black pixels, checking where they
 * lie and how far they reach without comparing whole pictures.
 */
#include "foundation/mapcaption.h"

#include "platform/gdi/dc.h"
#include "platform/text/cp932.h"

#include "support/imagecheck.h"

#include <gtest/gtest.h>

#include <QImage>

TEST(ScaleBarLengthTest, RoundsDownToTheStepOfItsRangeButNeverBelowOneStep)
{
    struct Case {
        double ground;
        double bar;
        BOOL kilometres;
    };
    // The values sit at the edges where the step changes: 29 gives 20 in steps of 10, 30 is
    // already in the range of step 50 and is raised to one step, and 75 likewise gives 100. From
    // 750 the step is 1000 and the length counts as kilometres, so 123456 gives 123000.
    const Case cases[] = {
        {0.4, 1, FALSE},     {9, 9, FALSE},        {9.9, 9, FALSE},       {10, 10, FALSE},
        {29, 20, FALSE},     {30, 50, FALSE},      {74, 50, FALSE},       {75, 100, FALSE},
        {199, 100, FALSE},   {200, 250, FALSE},    {749, 500, FALSE},     {750, 1000, TRUE},
        {760, 1000, TRUE},   {2600, 2000, TRUE},   {123456, 123000, TRUE},
    };
    for (const Case& c : cases) {
        // Neither TRUE nor FALSE, so a call that leaves the flag unset fails the comparison.
        BOOL kilometres = -1;
        EXPECT_EQ(ScaleBarLength(c.ground, kilometres), c.bar) << c.ground;
        EXPECT_EQ(kilometres, c.kilometres) << c.ground;
    }
}

TEST(ScaleRatioTextTest, RoundsToHundredsAndGroupsThreeDigits)
{
    struct Case {
        double metres;
        double millimetres;
        const char* text;
    };
    // The ratio is ground metres over bar millimetres in one unit: 1000 m over 1 mm is 1,000,000.
    const Case cases[] = {
        {24951, 1000, "約 1：25,000"},  // 24,951 rounds up
        {999, 1000, "約 1：1,000"},
        {100, 1000, "約 1：100"},
        {1049, 1000, "約 1：1,000"},    // a remainder of 49 rounds down
        {1050, 1000, "約 1：1,100"},    // one of 50 up
        {1000, 1, "約 1：1,000,000"},   // a group of zeros keeps its digits
        {2500, 1, "約 1：2,500,000"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(platform::text::Cp932ToUtf8(ScaleRatioText(c.metres, c.millimetres).GetString()).c_str(),
                     c.text);
    EXPECT_TRUE(ScaleRatioText(1000, 0).IsEmpty()) << "no ratio for a bar of no length";
}

namespace {

// QImage::pixel returns an opaque alpha for Format_RGB32, so both constants need the leading FF to
// compare equal.
constexpr QRgb kBlack = 0xFF000000u;
constexpr QRgb kWhite = 0xFFFFFFFFu;

struct StampTest : ::testing::Test {
    QImage image{600, 400, QImage::Format_RGB32};
    StampTest() { image.fill(kWhite); }
};

} // namespace

TEST_F(StampTest, TheScaleBarStandsBelowTheMapAtItsRightSide)
{
    CDC dc(&image);
    const CRect map(20, 30, 520, 330);
    // 2,000 m across: a quarter is 500 m, a 500 m bar at most 125 pixels.
    DrawScaleBar(&dc, map, 125, 2000, TRUE);
    const QRect drawn = BoundsOf(image, kBlack);
    ASSERT_FALSE(drawn.isNull());
    // The bottom of a CRect is exclusive: row 330 is the first one below the map, so nothing may
    // be drawn over the map itself.
    EXPECT_GE(drawn.top(), map.bottom) << SavedAs(image, "scalebar");
    EXPECT_LE(drawn.right(), map.right) << SavedAs(image, "scalebar");
    // The bar itself: a run of black at least as long as its 125 pixels.
    int longest = 0;
    // The run starts anew in each row and at each pixel that is not black, so separate strokes of
    // the lettering do not add up to a bar.
    for (int y = drawn.top(); y <= drawn.bottom(); ++y) {
        int run = 0;
        for (int x = 0; x < image.width(); ++x) {
            run = image.pixel(x, y) == kBlack ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    EXPECT_GE(longest, 125);
    EXPECT_LT(longest, 140);
}

TEST_F(StampTest, NoGroundWidthDrawsNoScaleBar)
{
    CDC dc(&image);
    // With no ground width there is no scale to work out, so zero and negative widths must leave
    // the image white.
    for (const double ground : {0.0, -5.0})
        DrawScaleBar(&dc, CRect(20, 30, 520, 330), 125, ground, TRUE);
    EXPECT_EQ(CountOf(image, kBlack), 0);
}

// Wide or narrow, the rectangle holds the whole caption: narrower than the
// caption at its least character width, it gets narrower characters.
TEST_F(StampTest, TheCaptionStandsWholeInTheBottomRightOfTheRectangle)
{
    for (const CRect& map : {CRect(40, 20, 560, 380), CRect(100, 200, 340, 380), CRect(300, 300, 460, 380)})
        for (const BOOL offset : {TRUE, FALSE}) {
            SCOPED_TRACE(testing::Message() << map.Width() << (offset ? " offset" : ""));
            // All six rounds share one image; without this the bounds would include the captions
            // drawn before.
            image.fill(kWhite);
            CDC dc(&image);
            DrawMapCaption(&dc, map, offset, 8, FALSE);
            const QRect drawn = BoundsOf(image, kBlack);
            ASSERT_FALSE(drawn.isNull()) << SavedAs(image, "caption");
            // Without the offset only the size of the rectangle counts, from the image's corner:
            // the last one, 160 by 80, must then get its caption within x 0 to 160 and y 40 to 80.
            const CPoint origin = offset ? map.TopLeft() : CPoint(0, 0);
            EXPECT_GT(drawn.top(), origin.y + map.Height() / 2) << SavedAs(image, "caption");
            EXPECT_LE(drawn.bottom(), origin.y + map.Height());
            EXPECT_GT(drawn.left(), origin.x) << "the first character whole" << SavedAs(image, "caption");
            EXPECT_LT(drawn.right(), origin.x + map.Width());
            // Keeps the narrowing within limits: a caption squeezed to half the width or less
            // would pass the edge checks above.
            EXPECT_GT(drawn.width(), map.Width() / 2) << "a caption to be read";
        }
}
