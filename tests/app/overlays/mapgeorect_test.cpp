// The script's circle figure on an image through the fake map's
// projection (100 milliseconds of arc to the pixel).

#include "fakemapfixture.h"

#include "support/imagecheck.h"

#include "app/overlays/mapgeorect.h"

#include <climits>
#include <cmath>

namespace {

using MapGeoRectTest = FakeMapTest;

// A solid red circle figure whose window rectangle is the given one.
void SolidRed(CMapGeoRect& figure, const CLatLong& southWest, const CLatLong& northEast)
{
    figure.SetCorners(southWest, northEast);
    figure.m_crLine = RGB(255, 0, 0);
    figure.m_crFill = RGB(255, 0, 0);
    figure.m_bHatch = 0;
    figure.m_nLineWidth = 1;
}

TEST_F(MapGeoRectTest, TheCapShrinksTheEllipseOnlyWhenBothSidesExceedIt)
{
    struct Case { int cap; QRect drawn; };
    const Case cases[] = {
        {0, QRect(100, 100, 100, 80)},
        {30, QRect(120, 110, 60, 60)},
        {45, QRect(100, 100, 100, 80)},  // the height leaves no margin
        // Caps a script may write whose double passes 32 bits.
        {1 << 30, QRect(100, 100, 100, 80)},
        {INT_MAX, QRect(100, 100, 100, 80)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cap);
        m_image.fill(kWhite);
        CMapGeoRect figure;
        SolidRed(figure, At(100, 180), At(200, 100));
        figure.m_nPixelRadiusCap = c.cap;
        figure.Draw(&m_dc, &m_map);
        EXPECT_EQ(BoundsOf(m_image, kRed), c.drawn) << SavedAs(m_image, "georect-cap");
        // With the hatch flag off the inside is solid, though the fill flag is off.
        EXPECT_EQ(m_image.pixel(c.drawn.center()), kRed);
    }
}

TEST_F(MapGeoRectTest, DrawsOnlyWhenVisibleAndOnTheWindow)
{
    CMapGeoRect hidden;
    SolidRed(hidden, At(100, 180), At(200, 100));
    EXPECT_EQ(hidden.SetVisible(0), 1);
    hidden.Draw(&m_dc, &m_map);
    CMapGeoRect outside;
    SolidRed(outside, At(500, 180), At(600, 100));
    outside.Draw(&m_dc, &m_map);
    EXPECT_EQ(CountOf(m_image, kRed), 0);

    // A hatch keeps the map between its lines while the fill flag is off.
    CMapGeoRect hatched;
    SolidRed(hatched, At(100, 180), At(200, 100));
    hatched.m_bHatch = 1;
    hatched.m_crHatch = RGB(255, 0, 0);
    hatched.Draw(&m_dc, &m_map);
    const QRect inside(130, 120, 40, 40);
    int red = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            red += m_image.pixel(x, y) == kRed;
    EXPECT_GT(red, 0);
    EXPECT_LT(red, inside.width() * inside.height() / 2) << SavedAs(m_image, "georect-hatch");
}

TEST_F(MapGeoRectTest, HitsWithinTheRadiusAndTheTolerance)
{
    // 100 x 80 pixels: the radius is half the height, 40, or the cap.
    CMapGeoRect figure;
    SolidRed(figure, At(100, 180), At(200, 100));
    struct Case { int cap; int tolerance; CPoint point; bool hit; };
    const Case cases[] = {
        {0, 0, CPoint(150, 180), true},
        {0, 0, CPoint(150, 181), false},
        {0, 3, CPoint(150 + 43, 140), true},
        {0, 3, CPoint(150 + 44, 140), false},
        {0, 2, CPoint(150 + 25, 140 + 35), false},  // 43.01 pixels away
        {20, 2, CPoint(150, 140 - 22), true},
        {20, 2, CPoint(150, 140 - 23), false},
        // Window points far away: their squared distance exceeds 64 bits.
        {0, 3, CPoint(INT_MAX, INT_MIN), false},
        {0, 3, CPoint(INT_MIN, INT_MAX), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y << " cap " << c.cap);
        figure.m_nPixelRadiusCap = c.cap;
        EXPECT_EQ(figure.HitTestExact(c.point, 0, &m_map, c.tolerance), c.hit);
    }
}

TEST_F(MapGeoRectTest, CornersAcrossThe180thMeridianStayTogether)
{
    CMapGeoRect figure;
    figure.SetCorners(CLatLong(36.0, -179.0), CLatLong(35.0, 179.0));
    CLatLong southWest, northEast;
    figure.GetCorners(southWest, northEast);
    EXPECT_DOUBLE_EQ(southWest.latitude, 35.0);
    EXPECT_DOUBLE_EQ(southWest.longitude, 179.0);
    EXPECT_DOUBLE_EQ(northEast.latitude, 36.0);
    EXPECT_DOUBLE_EQ(northEast.longitude, -179.0);
    // Whole milliseconds of arc.
    figure.SetCorners(CLatLong(35.00000001, 139.0), CLatLong(35.5, 139.5));
    figure.GetCorners(southWest, northEast);
    EXPECT_DOUBLE_EQ(southWest.latitude, 35.0);
}

TEST_F(MapGeoRectTest, ACircleBoundsItsRadiusAndAnchorsOnItsWindowRectangle)
{
    const CLatLong centre = At(200, 150);
    CMapGeoRect figure;
    figure.SetCircle(centre, 1000.0);
    CLatLong gotCentre;
    double radius = 0.0;
    figure.GetCenter(gotCentre, radius);
    EXPECT_EQ(radius, 1000.0);
    CLatLong southWest, northEast;
    figure.GetCorners(southWest, northEast);
    // 1 km is about 32.4 seconds of latitude on the sphere.
    EXPECT_NEAR((northEast.latitude - centre.latitude) * 3600.0, 32.37, 0.05);
    EXPECT_NEAR((centre.latitude - southWest.latitude) * 3600.0, 32.37, 0.05);
    EXPECT_NEAR((northEast.longitude - centre.longitude) * 3600.0, 32.37 / std::cos(centre.latitude * M_PI / 180), 0.05);

    // The anchors are pixels of the window rectangle; one pixel is 0.1".
    const double half = std::floor(32.37 / 0.1 + 0.5) * 0.1;
    struct Case { int which; double north; double east; };
    const Case cases[] = {{1, half, 0}, {3, -half, 0}, {5, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.which);
        CLatLong anchor;
        figure.GetAnchorPosition(c.which, anchor, &m_map);
        EXPECT_NEAR((anchor.latitude - centre.latitude) * 3600.0, c.north, 0.11);
        EXPECT_NEAR((anchor.longitude - centre.longitude) * 3600.0, c.east, 0.11);
    }
    CLatLong right, left;
    figure.GetAnchorPosition(2, right, &m_map);
    figure.GetAnchorPosition(4, left, &m_map);
    EXPECT_NEAR(right.longitude - centre.longitude, centre.longitude - left.longitude, 0.2 / 3600);
    EXPECT_GT(right.longitude, centre.longitude + 30.0 / 3600);

    figure.Clear();
    figure.GetCorners(southWest, northEast);
    EXPECT_EQ(northEast.latitude, 0.0);
}

} // namespace
