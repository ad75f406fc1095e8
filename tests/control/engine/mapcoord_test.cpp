// The second-edition mapper's arithmetic: anchor points, the three spaces
// and the names whose direction is not what they suggest, rounding half
// away from zero, rectangles, and keeping the plane point under the anchor.

#include "control/engine/mapcoord.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using vstrnct2::CMapCoord;

// Null for the angle means an unturned sheet and null for the origin means (0, 0). The null passed
// to ExchangeRect says that the previous rectangle is not wanted. One sheet unit covers resolution
// * factor pixels.
CMapCoord Mapper(double scale, int resolution, double factor, int anchor, RECT rect, const double* angle = nullptr,
                 const CDblPoint* origin = nullptr)
{
    CMapCoord mapper(scale, resolution, factor, angle, origin);
    mapper.ExchangeAnchor(anchor);
    mapper.ExchangeRect(nullptr, rect);
    return mapper;
}

TEST(MapCoord, AnchorPointsOfTheNineCodes)
{
    // The code's remainder by 3 selects left, middle or right, and its quotient by 3 selects top,
    // middle or bottom. The right and bottom edges are taken as they stand, 111 and 221 rather
    // than one less. The middle is (10 + 111) / 2 = 60 and (20 + 221) / 2 = 120.
    const struct {
        int anchor;
        RECT rect;
        POINT expect;
    } kCases[] = {
        {0, {10, 20, 111, 221}, {10, 20}},   {1, {10, 20, 111, 221}, {60, 20}},
        {2, {10, 20, 111, 221}, {111, 20}},  {3, {10, 20, 111, 221}, {10, 120}},
        {4, {10, 20, 111, 221}, {60, 120}},  {5, {10, 20, 111, 221}, {111, 120}},
        {6, {10, 20, 111, 221}, {10, 221}},  {7, {10, 20, 111, 221}, {60, 221}},
        {8, {10, 20, 111, 221}, {111, 221}},
        {4, {0, 0, 0, 0}, {0, 0}},            // an empty rectangle
        {4, {0, 0, -5, -5}, {-2, -2}},        // halves truncated toward zero
    };
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.anchor);
        POINT point;
        Mapper(1000, 4, 1.0, test.anchor, test.rect).GetAnchorPoint(point);
        EXPECT_EQ(point.x, test.expect.x);
        EXPECT_EQ(point.y, test.expect.y);
    }
}

TEST(MapCoord, WindowPointsComeBackFromTheSheetForEveryAnchor)
{
    // The resolution of 7 gives 7, 1.75 and 21 pixels to a sheet unit, so most sheet coordinates
    // are not exact in binary. Rounding to whole pixels on the way back must absorb that error,
    // also for points outside the rectangle.
    for (int anchor = 0; anchor <= 8; ++anchor) {
        for (const double factor : {1.0, 0.25, 3.0}) {
            CMapCoord mapper = Mapper(25000, 7, factor, anchor, {3, 5, 203, 105});
            mapper.ExchangeCenter(nullptr, {12.345, -6.789});
            for (const POINT p : {POINT{0, 0}, POINT{3, 5}, POINT{-40, 300}, POINT{203, 105}, POINT{1000, -1000}}) {
                CDblPoint sheet;
                POINT back;
                // LogToWorld goes from window to sheet and WorldToLog from sheet to window. The
                // inner call hands back the point it fills, which lets the two be nested.
                mapper.WorldToLog(back, mapper.LogToWorld(sheet, p));
                EXPECT_EQ(back.x, p.x) << anchor << " " << factor;
                EXPECT_EQ(back.y, p.y) << anchor << " " << factor;
            }
        }
    }
}

TEST(MapCoord, WindowYRunsDownwardAndSheetYUpward)
{
    // The scale on screen is 4 * 2 = 8 pixels to a sheet unit, and the anchor is the rectangle's
    // middle, (50, 50), where the centre (10, 20) lies.
    CMapCoord mapper = Mapper(1000, 4, 2.0, 4, {0, 0, 100, 100});
    mapper.ExchangeCenter(nullptr, {10.0, 20.0});
    CDblPoint sheet;
    // One pixel below the anchor, so the sheet's y is lower by 1/8.
    mapper.LogToWorld(sheet, POINT{50, 51});
    EXPECT_DOUBLE_EQ(sheet.x, 10.0);
    EXPECT_DOUBLE_EQ(sheet.y, 20.0 - 1.0 / 8.0);
    CDblPoint size;
    // A size is just divided by 8 and keeps its signs: -16 becomes -2, with no turning over of y
    // as there is for points.
    mapper.LogToWorldSize(size, SIZE{8, -16});
    EXPECT_DOUBLE_EQ(size.x, 1.0);
    EXPECT_DOUBLE_EQ(size.y, -2.0);
}

// d = 1: a sheet distance of x from the centre is x pixels from the anchor.
TEST(MapCoord, WholePixelsAreRoundedHalfAwayFromZero)
{
    // The last case does not fit in a LONG and is held at the largest value instead of wrapping
    // round.
    const struct {
        double sheet;
        LONG pixels;
    } kCases[] = {{2.5, 3}, {-2.5, -3}, {0.0, 0}, {2.4999, 2}, {-2.4999, -2}, {1e12, 2147483647}};
    const CMapCoord mapper = Mapper(1000, 1, 1.0, 0, {0, 0, 0, 0});
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.sheet);
        POINT point;
        // The sheet's y is negated here because a point's y is turned over on the way to the
        // window, so both coordinates should give the same pixel count. The size below is passed
        // without the minus, as sizes are not turned over.
        mapper.WorldToLog(point, CDblPoint(test.sheet, -test.sheet));
        EXPECT_EQ(point.x, test.pixels);
        EXPECT_EQ(point.y, test.pixels);
        SIZE size;
        mapper.WorldToLogSize(size, CDblPoint(test.sheet, test.sheet));
        EXPECT_EQ(size.cx, test.pixels);
        EXPECT_EQ(size.cy, test.pixels);
    }
}

TEST(MapCoord, SheetToPlaneTurnsByTheAngleAboutTheOrigin)
{
    const double angle = 90.0;
    const CDblPoint origin(100.0, 200.0);
    // At scale 1000 a sheet unit is one metre. Turning (1, 0) by 90 degrees anticlockwise gives
    // (0, 1), and adding the origin gives (100, 201). PlaneToWorld goes from sheet to plane and
    // WorldToPlane back again.
    const CMapCoord turned = Mapper(1000, 4, 1.0, 4, {0, 0, 0, 0}, &angle, &origin);
    CDblPoint plane;
    turned.PlaneToWorld(plane, {1.0, 0.0});
    EXPECT_NEAR(plane.x, 100.0, 1e-12);
    EXPECT_NEAR(plane.y, 201.0, 1e-12);
    CDblPoint sheet;
    turned.WorldToPlane(sheet, plane);
    EXPECT_NEAR(sheet.x, 1.0, 1e-12);
    EXPECT_NEAR(sheet.y, 0.0, 1e-12);

    // 1000 sheet units are scale metres.
    const CMapCoord straight = Mapper(25000, 4, 1.0, 4, {0, 0, 0, 0}, nullptr, &origin);
    // At 25000 a unit is 25 m: 100 + 2 * 25 = 150 and 200 - 4 * 25 = 100.
    straight.PlaneToWorld(plane, {2.0, -4.0});
    EXPECT_DOUBLE_EQ(plane.x, 150.0);
    EXPECT_DOUBLE_EQ(plane.y, 100.0);
}

TEST(MapCoord, RectanglesAreOrderedAndOnlyUnturnedOnesConvert)
{
    CMapCoord mapper = Mapper(1000, 1, 1.0, 0, {0, 0, 0, 0});
    CDblRect rect;
    // The corners may come in any order. In sheet and plane rectangles top is the smaller y, so it
    // is the lower edge on the map; in window rectangles it is the upper edge.
    mapper.PlaneToWorldRect(rect, {5.0, 1.0}, {-3.0, 7.0});
    EXPECT_EQ((std::array{rect.left, rect.top, rect.right, rect.bottom}), (std::array{-3.0, 1.0, 5.0, 7.0}));
    mapper.LogToWorldRect(rect, RECT{0, 0, 10, 20});
    EXPECT_EQ((std::array{rect.left, rect.top, rect.right, rect.bottom}), (std::array{0.0, -20.0, 10.0, 0.0}));
    RECT window;
    mapper.WorldToLogRect(window, {1.0, -8.0}, {6.0, -2.0});
    EXPECT_EQ((std::array{window.left, window.top, window.right, window.bottom}), (std::array<LONG, 4>{1, 2, 6, 8}));

    // A turned rectangle is in general no longer parallel to the axes, so the result is all zeros
    // rather than a bounding box. That goes for a right angle too, although its sides would stay
    // parallel.
    for (const double angle : {0.5, -90.0}) {
        const CMapCoord turned = Mapper(1000, 1, 1.0, 0, {0, 0, 0, 0}, &angle);
        turned.PlaneToWorldRect(rect, {1.0, 1.0}, {2.0, 2.0});
        EXPECT_EQ((std::array{rect.left, rect.top, rect.right, rect.bottom}), (std::array{0.0, 0.0, 0.0, 0.0}));
        turned.WorldToPlaneRect(rect, {1.0, 1.0}, {2.0, 2.0});
        EXPECT_EQ((std::array{rect.left, rect.top, rect.right, rect.bottom}), (std::array{0.0, 0.0, 0.0, 0.0}));
    }
    // Minus zero compares equal to zero and must count as unturned, which a comparison of the bits
    // would miss.
    const double negativeZero = -0.0;
    const CMapCoord unturned = Mapper(1000, 1, 1.0, 0, {0, 0, 0, 0}, &negativeZero);
    unturned.WorldToPlaneRect(rect, {1.0, 1.0}, {2.0, 3.0});
    EXPECT_EQ((std::array{rect.left, rect.top, rect.right, rect.bottom}), (std::array{1.0, 1.0, 2.0, 3.0}));
}

// The centre is kept in sheet units, whose length depends on the scale, so it has to be
// recalculated when the scale changes: (40, -70) at 50000 is the same place as (100, -175) at
// 20000. The test therefore compares plane points, not sheet points.
TEST(MapCoord, ScaleAndFactorChangesKeepThePlanePointUnderTheAnchor)
{
    const double angle = 30.0;
    const CDblPoint origin(-500.0, 800.0);
    CMapCoord mapper = Mapper(50000, 4, 1.0, 4, {0, 0, 300, 200}, &angle, &origin);
    mapper.ExchangeCenter(nullptr, {40.0, -70.0});
    CDblPoint before;
    mapper.PlaneToWorld(before, mapper.GetCenter());

    // Both setters return the value they replace. Setting the factor after the scale also checks
    // that the second change starts from the centre the first one left.
    EXPECT_EQ(mapper.SetScale(20000), 50000);
    EXPECT_EQ(mapper.SetFactor(2.5), 1.0);
    CDblPoint after;
    mapper.PlaneToWorld(after, mapper.GetCenter());
    EXPECT_NEAR(after.x, before.x, 1e-9);
    EXPECT_NEAR(after.y, before.y, 1e-9);
    EXPECT_EQ(mapper.GetAnchor(), 4);
    EXPECT_EQ(mapper.GetScale(), 20000);
}

} // namespace
