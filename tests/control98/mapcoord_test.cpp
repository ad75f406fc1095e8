// The mapper between world metres, sheet millimetres and window pixels.

#include "control98/mapcoord.h"

#include <gtest/gtest.h>

namespace {

using control98::CMapCoord;

// Checks the conversions of CMapCoord in both directions: world metres to sheet millimetres
// through scale, angle and world origin, and sheet millimetres to window pixels through
// resolution, magnification, plane origin and anchor. The pixel tests first set the logical
// rectangle and then the plane origin, because the plane origin is the sheet point shown at the
// rectangle's anchor. Expected values are worked out by hand; exact comparisons give way to
// tolerances where an angle brings in rounding errors.
bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

TEST(MapCoord, TheAnchorIsOneOfNinePointsOfTheLogicalRectangle)
{
    struct Case {
        RECT rect;
        int mode;
        POINT anchor;
    };
    const RECT window{0, 0, 101, 51};
    // Modes run row by row, so the column is mode % 3 and the row mode / 3. The half extent is cut
    // to a whole number and then added to the left or top edge: 101 / 2 gives 50, so the left edge
    // -101 leads to -51, where halving the sum of the edges would give -50. Reversed, 101 + (-101
    // / 2) is 51.
    const Case cases[] = {
        {window, 0, {0, 0}},   {window, 1, {50, 0}},   {window, 2, {101, 0}},
        {window, 3, {0, 25}},  {window, 4, {50, 25}},  {window, 5, {101, 25}},
        {window, 6, {0, 51}},  {window, 7, {50, 51}},  {window, 8, {101, 51}},
        {{-101, -51, 0, 0}, 4, {-51, -26}},
        {{101, 51, 0, 0}, 4, {51, 26}},  // reversed: the half is taken toward zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CMapCoord coord(25000.0, 4, 1.0, nullptr, nullptr);
        EXPECT_EQ(coord.GetAnchorMode(), 4) << "the centre unless told otherwise";
        coord.ExchangeRect(nullptr, c.rect);
        EXPECT_EQ(coord.SetAnchorMode(c.mode), 4);
        POINT anchor;
        coord.GetAnchorPoint(&anchor);
        EXPECT_TRUE(anchor == c.anchor) << anchor.x << ", " << anchor.y;
    }

    CMapCoord coord(25000.0, 4, 1.0, nullptr, nullptr);
    coord.SetAnchorMode(2);
    // A refused mode still returns the mode in force, so the return value alone does not tell
    // whether the change was made.
    EXPECT_EQ(coord.SetAnchorMode(9), 2);
    EXPECT_EQ(coord.GetAnchorMode(), 2) << "no tenth anchor";
}

TEST(MapCoord, SheetPointsBecomePixelsRoundedHalfAwayFromZero)
{
    // 2 pixels a millimetre; the sheet origin (10, 20) is shown at (50, 25).
    CMapCoord coord(25000.0, 2, 1.0, nullptr, nullptr);
    coord.ExchangeRect(nullptr, RECT{0, 0, 101, 51});
    coord.SetPlaneOrigin(nullptr, CDblPoint(10.0, 20.0));
    struct Case {
        double x, y;
        POINT logical;
    };
    // The offset from the anchor is rounded before the anchor is added. For x = 9.75 the offset is
    // -0.5, which becomes -1 and gives 49; rounding the sum 49.5 would give 50.
    const Case cases[] = {
        {10.0, 20.0, {50, 25}},    // the origin is at the anchor
        {10.25, 19.75, {51, 26}},  // +0.5 pixels round to +1
        {9.75, 20.25, {49, 24}},   // -0.5 pixels round to -1
        {10.2, 19.8, {50, 25}},    // 0.4 pixels
        {12.0, 25.0, {54, 15}},    // sheet y grows upward, pixels downward
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        POINT logical;
        // WorldToLog takes sheet millimetres here: x = 12 lies 2 mm from the origin, hence 4
        // pixels, and 50 + 4 = 54.
        coord.WorldToLog(&logical, CDblPoint(c.x, c.y));
        EXPECT_TRUE(logical == c.logical) << logical.x << ", " << logical.y;
    }

    CDblPoint sheet;
    coord.LogToWorld(&sheet, POINT{54, 15});
    EXPECT_DOUBLE_EQ(sheet.x, 12.0);
    EXPECT_DOUBLE_EQ(sheet.y, 25.0);

    // Sizes have no origin and both axes the same way up.
    POINT size;
    // 0.25 mm at 2 pixels a millimetre is 0.5, rounded to 1. The negative height stays negative,
    // unlike the y of a point, which is flipped.
    coord.PlaneSizeToLog(&size, CDblPoint(0.25, -0.25));
    EXPECT_TRUE(size == (POINT{1, -1}));
    coord.LogSizeToPlane(&sheet, POINT{3, -4});
    EXPECT_DOUBLE_EQ(sheet.x, 1.5);
    EXPECT_DOUBLE_EQ(sheet.y, -2.0);

    // The magnification makes more pixels of a millimetre.
    coord.SetMagnification(2.0);
    // Now 4 pixels a millimetre: 1 mm right of the origin is 50 + 4 = 54.
    coord.WorldToLog(&size, CDblPoint(11.0, 20.0));
    EXPECT_TRUE(size == (POINT{54, 25}));
}

TEST(MapCoord, RectanglesKeepTheirCornersInOrder)
{
    CMapCoord coord(25000.0, 2, 1.0, nullptr, nullptr);
    coord.ExchangeRect(nullptr, RECT{0, 0, 100, 50});
    coord.SetPlaneOrigin(nullptr, CDblPoint(10.0, 20.0));

    CDblRect sheet;
    // The anchor (50, 25) shows (10, 20), and 50 pixels are 25 mm, so x runs from 10 - 25 to 10 +
    // 25. In the sheet result top is the smaller y, although it is the lower edge on screen.
    coord.LogRectToPlane(&sheet, RECT{0, 0, 100, 50});
    EXPECT_DOUBLE_EQ(sheet.left, -15.0);
    EXPECT_DOUBLE_EQ(sheet.top, 7.5);  // the window's bottom edge
    EXPECT_DOUBLE_EQ(sheet.right, 35.0);
    EXPECT_DOUBLE_EQ(sheet.bottom, 32.5);

    // The sheet's bottom-left corner gives the left and bottom edges.
    RECT logical;
    coord.PlaneRectToLog(&logical, CDblPoint(-15.0, 7.5), CDblPoint(35.0, 32.5));
    EXPECT_EQ(logical.left, 0);
    EXPECT_EQ(logical.top, 0);
    EXPECT_EQ(logical.right, 100);
    EXPECT_EQ(logical.bottom, 50);
}

TEST(MapCoord, SheetAndWorldTurnAboutTheWorldOrigin)
{
    // 1 sheet millimetre is 25 world metres at 1:25000.
    const CDblPoint worldOrigin(1000.0, 2000.0);
    const double quarter = 90.0;
    const CMapCoord upright(25000.0, 4, 1.0, nullptr, &worldOrigin);
    const CMapCoord turned(25000.0, 4, 1.0, &quarter, &worldOrigin);

    CDblPoint world;
    upright.PlaneToWorld(&world, CDblPoint(2.0, 1.0));
    EXPECT_DOUBLE_EQ(world.x, 1050.0);
    EXPECT_DOUBLE_EQ(world.y, 2025.0);
    // The offset (2, 1) mm is (50, 25) m; a quarter turn counterclockwise makes it (-25, 50),
    // which is added to the world origin (1000, 2000).
    turned.PlaneToWorld(&world, CDblPoint(2.0, 1.0));
    EXPECT_NEAR(world.x, 975.0, 1e-9);
    EXPECT_NEAR(world.y, 2050.0, 1e-9);
    CDblPoint sheet;
    turned.WorldToPlane(&sheet, world);
    EXPECT_NEAR(sheet.x, 2.0, 1e-12);
    EXPECT_NEAR(sheet.y, 1.0, 1e-12);

    CDblRect box;
    // The corners are passed larger first, and the result must still have left below right and top
    // below bottom.
    upright.PlaneRectToWorld(&box, CDblPoint(2.0, 4.0), CDblPoint(0.0, 0.0));
    EXPECT_DOUBLE_EQ(box.left, 1000.0);
    EXPECT_DOUBLE_EQ(box.top, 2000.0);
    EXPECT_DOUBLE_EQ(box.right, 1050.0);
    EXPECT_DOUBLE_EQ(box.bottom, 2100.0);
    upright.WorldRectToPlane(&box, CDblPoint(1050.0, 2100.0), CDblPoint(1000.0, 2000.0));
    EXPECT_DOUBLE_EQ(box.left, 0.0);
    EXPECT_DOUBLE_EQ(box.bottom, 4.0);
    // Turned, the rectangle is the box around its four turned corners.
    turned.PlaneRectToWorld(&box, CDblPoint(0.0, 0.0), CDblPoint(2.0, 4.0));
    // The corners lie at offsets (0, 0), (50, 0), (50, 100) and (0, 100) m; turned, x spans -100
    // to 0 and y 0 to 50.
    EXPECT_NEAR(box.left, 900.0, 1e-9);
    EXPECT_NEAR(box.top, 2000.0, 1e-9);
    EXPECT_NEAR(box.right, 1000.0, 1e-9);
    EXPECT_NEAR(box.bottom, 2050.0, 1e-9);
}

TEST(MapCoord, ScaleKeepsTheWorldPointAtTheAnchorAndMagnificationTheSheetOrigin)
{
    const CDblPoint worldOrigin(1000.0, -500.0);
    const double angle = 30.0;
    CMapCoord coord(25000.0, 4, 1.0, &angle, &worldOrigin);
    coord.SetPlaneOrigin(nullptr, CDblPoint(10.0, 20.0));
    CDblPoint before;
    coord.PlaneToWorld(&before, coord.GetPlaneOrigin());

    // Each setter returns the value it replaces. At twice the scale number a millimetre covers
    // twice the ground, so the plane origin must halve to keep its world point: 10 mm x 25 m = 5
    // mm x 50 m.
    EXPECT_EQ(coord.SetScale(50000.0), 25000.0);
    EXPECT_NEAR(coord.GetPlaneOrigin().x, 5.0, 1e-12);
    EXPECT_NEAR(coord.GetPlaneOrigin().y, 10.0, 1e-12);
    CDblPoint after;
    coord.PlaneToWorld(&after, coord.GetPlaneOrigin());
    EXPECT_NEAR(after.x, before.x, 1e-9);
    EXPECT_NEAR(after.y, before.y, 1e-9);

    EXPECT_EQ(coord.SetMagnification(2.0), 1.0);
    EXPECT_NEAR(coord.GetPlaneOrigin().x, 5.0, 1e-12);
    EXPECT_NEAR(coord.GetPlaneOrigin().y, 10.0, 1e-12);
    EXPECT_EQ(coord.GetPixelsPerMillimetre(), 8.0);
}

} // namespace
