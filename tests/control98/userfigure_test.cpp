// The user's polylines and polygons: how they are built from the client's
// arrays, what they hit, how far a point lies from them and how they draw.

#include "overlaysupport.h"

#include "control98/userpointfigure.h"
#include "control98/userpolygon.h"

#include "platform/gdi/dc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace control98;
using namespace overlaytest;

// Latitudes and longitudes in 1/3,600,000 degree for window pixels.
struct Points {
    // Turns each pixel back into a position with At and scales it to whole units, so one pixel is
    // 3600 units. Pixel (10, 10) is 35.09 N, 134.91 E and gives 126324000 and 485676000. The
    // values are rounded because a product such as 35.09 * 3600000 may fall just below the whole
    // number, and a plain cast would then lose a unit.
    explicit Points(std::initializer_list<POINT> pixels)
    {
        for (const POINT p : pixels) {
            const CLatLong position = At(p.x, p.y);
            latitudes.push_back(static_cast<LONG>(std::lround(position.latitude * 3600000.0)));
            longitudes.push_back(static_cast<LONG>(std::lround(position.longitude * 3600000.0)));
        }
    }
    int Count() const { return static_cast<int>(latitudes.size()); }
    // Parallel arrays: index i of both describes the same point, since Create takes latitudes and
    // longitudes through separate pointers with one count.
    std::vector<LONG> latitudes;
    std::vector<LONG> longitudes;
};

// Googletest builds a new fixture for each test, so a figure drawn in one test leaves no pixels
// for the next.
class FigureTest : public ::testing::Test {
protected:
    CFlatProjection m_projection;
    CMapCoord m_mapper = MakeMapper();
    // Must stay declared before m_dc, which is initialised with its address; members are built in
    // declaration order and destroyed in reverse.
    QImage m_image = Canvas();
    CDC m_dc{&m_image};
};

TEST_F(FigureTest, AFigureNeedsAPointAndAPolygonClosesItsRing)
{
    // 126000000 is 35 degrees. The value serves as latitude and longitude alike, because these
    // calls are refused for their count or their null array, not for the position.
    const LONG one[] = {126000000};
    EXPECT_EQ(CUserPointFigure::Create(one, one, 0), nullptr) << "no point: refused, never built";
    EXPECT_EQ(CUserPolygon::Create(one, one, -1), nullptr);
    EXPECT_EQ(CUserPolygon::Create(nullptr, one, 1), nullptr);

    const Points open{{10, 10}, {50, 10}, {50, 50}};
    EXPECT_EQ(CUserPointFigure::Create(open.latitudes.data(), open.longitudes.data(), 3)->GetPointCount(), 3);
    // Three corners with distinct ends gain a fourth point, so index 3 must repeat index 0.
    const auto ring = CUserPolygon::Create(open.latitudes.data(), open.longitudes.data(), 3);
    ASSERT_EQ(ring->GetPointCount(), 4) << "the first point appended";
    EXPECT_EQ(ring->GetPoint(3).x, ring->GetPoint(0).x);
    EXPECT_EQ(ring->GetPoint(3).y, ring->GetPoint(0).y);
    // The last point already equals the first, so nothing is appended and the count stays 3.
    const Points closed{{10, 10}, {50, 10}, {10, 10}};
    EXPECT_EQ(CUserPolygon::Create(closed.latitudes.data(), closed.longitudes.data(), 3)->GetPointCount(), 3);

    // 190 degrees east is 170 west; the bounds follow the folded points.
    const LONG latitudes[] = {126000000, 129600000};
    // 684000000 / 3600000 is 190 degrees, which folds to 190 - 360 = -170; 486000000 is 135 and
    // stays.
    const LONG longitudes[] = {684000000, 486000000};
    const auto wrapped = CUserPointFigure::Create(latitudes, longitudes, 2);
    // A stored point carries its longitude in y.
    EXPECT_DOUBLE_EQ(wrapped->GetPoint(0).y, -170.0);
    // The corners are the plain minimum and maximum of the folded longitudes, so the bounds run
    // from -170 up to 135 and do not take the shorter way across the 180 degree meridian.
    EXPECT_DOUBLE_EQ(wrapped->GetMinCorner().longitude, -170.0);
    EXPECT_DOUBLE_EQ(wrapped->GetMaxCorner().longitude, 135.0);
    EXPECT_DOUBLE_EQ(wrapped->GetMaxCorner().latitude, 36.0);
}

// A horizontal line has bounds of no height, which no point could hit, so they are widened: rows
// 98 and 101 hit for a line on row 100, row 97 does not. The box from (20, 20) to (80, 60) keeps
// its bounds, with the left and top edges included and the right edge excluded.
TEST_F(FigureTest, BoundsHitIsWidenedForStraightLines)
{
    const Points horizontal{{20, 100}, {80, 100}};
    const Points box{{20, 20}, {80, 60}};
    const auto flat = CUserPointFigure::Create(horizontal.latitudes.data(), horizontal.longitudes.data(), 2);
    const auto wide = CUserPointFigure::Create(box.latitudes.data(), box.longitudes.data(), 2);
    // The figure pointers are borrowed from flat and wide, which have to outlive the table.
    struct Case { CUserPointFigure* figure; POINT point; bool hit; const char* what; };
    const Case cases[] = {
        {flat.get(), {50, 98}, true, "2 pixels above a horizontal line"},
        {flat.get(), {50, 101}, true, "1 pixel below"},
        {flat.get(), {50, 97}, false, "3 pixels above"},
        {flat.get(), {82, 100}, false, "beyond its end"},
        {wide.get(), {20, 20}, true, "the top-left corner"},
        {wide.get(), {79, 59}, true, "inside the far corner"},
        {wide.get(), {80, 40}, false, "the excluded right edge"},
        {wide.get(), {50, 18}, false, "above a box of 40 pixels: not widened"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.figure->HitTestDC(c.point, &m_dc, &m_projection, &m_mapper) != FALSE, c.hit) << c.what;
    // The bottom edge of a RECT is excluded, so this one ends with row 98, the first row of the
    // widened line. The next one ends with row 97 and misses.
    const RECT touching{40, 95, 60, 99};
    EXPECT_TRUE(flat->HitTestRectDC(&touching, &m_dc, &m_projection, &m_mapper)) << "the widened top";
    const RECT above{40, 90, 60, 98};
    EXPECT_FALSE(flat->HitTestRectDC(&above, &m_dc, &m_projection, &m_mapper));
}

// The comparison is strict: a distance of 2 passes a tolerance of 3, a distance of 3 does not.
// Past an end of the path the distance is taken to the end point, so (18, 100) is 2 pixels from
// (20, 100) and hits, while (16, 100) is 4 away and misses. The point inside the bend is 30 and 20
// pixels from the two segments.
TEST_F(FigureTest, TheLineHitAcceptsPointsNearerThanTheTolerance)
{
    const Points path{{20, 100}, {80, 100}, {80, 40}};
    const auto figure = CUserPointFigure::Create(path.latitudes.data(), path.longitudes.data(), 3);
    struct Case { POINT point; int tolerance; bool hit; const char* what; };
    const Case cases[] = {
        {{50, 102}, 3, true, "2 pixels from the first segment"},
        {{50, 103}, 3, false, "3 pixels away"},
        {{83, 70}, 4, true, "3 pixels from the second segment"},
        {{50, 100}, 1, true, "on the line"},
        {{16, 100}, 3, false, "beyond the first point along the line"},
        {{18, 100}, 3, true, "2 pixels before the first point"},
        {{60, 70}, 3, false, "inside the bend"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(figure->HitTestLine(c.point, &m_dc, &m_projection, &m_mapper, c.tolerance) != FALSE, c.hit)
            << c.what;

    // Even a point exactly on the single vertex misses, because the test measures against
    // segments.
    const Points single{{50, 50}};
    const auto dot = CUserPointFigure::Create(single.latitudes.data(), single.longitudes.data(), 1);
    EXPECT_FALSE(dot->HitTestLine(POINT{50, 50}, &m_dc, &m_projection, &m_mapper, 3)) << "no segment";
}

TEST_F(FigureTest, TheLineHitHoldsForVerticesFarOutsideTheWindow)
{
    // The far end lies 40,000 pixels out: the old formula's 32-bit products
    // ((rx dy - ry dx) dy) overflow for points beside this diagonal.
    const Points far{{90, 90}, {40090, 40090}};
    // Here dx = dy = 40000. For (150, 152), rx = 60 and ry = 62, so rx dy - ry dx is -80000, and
    // times dy that is -3,200,000,000, beyond 32 bits. The true distance is 2 / sqrt(2), about 1.4
    // pixels; for (150, 160) it is 10 / sqrt(2), about 7.07, reported as 7.
    const auto figure = CUserPointFigure::Create(far.latitudes.data(), far.longitudes.data(), 2);
    EXPECT_TRUE(figure->HitTestLine(POINT{150, 152}, &m_dc, &m_projection, &m_mapper, 3)) << "1.4 pixels off";
    EXPECT_FALSE(figure->HitTestLine(POINT{150, 160}, &m_dc, &m_projection, &m_mapper, 3)) << "7 pixels off";
    EXPECT_EQ(figure->DistanceTo(POINT{150, 160}, &m_projection, &m_mapper), 7);
}

// Figures whose vertices lie at the far corners of the range of positions,
// on a sheet so fine that each vertex lies beyond the 32-bit range of window
// pixels: picks and drags at the window's corners test their bounds and
// outlines without overflow (UndefinedBehaviorSanitizer watches).
TEST_F(FigureTest, FarFiguresArePickedAtTheWindowsCornersWithoutOverflow)
{
    control98::CMapCoord fine(0.001, 10, 4.0, nullptr, nullptr);
    RECT old;
    fine.ExchangeRect(&old, RECT{0, 0, kViewSize, kViewSize});
    // The extreme values are 324,000,000 and 648,000,000 units, so the positions themselves still
    // fit a 32-bit LONG.
    const LONG north = 90 * 3600000, south = -north, east = 180 * 3600000, west = -east;
    const struct {
        const char* what;
        std::vector<LONG> latitudes;
        std::vector<LONG> longitudes;
    } figures[] = {
        {"the range's diagonal", {south, north}, {west, east}},
        {"the other diagonal", {north, south}, {west, east}},
        {"round the far corners", {south, north, north, south}, {west, west, east, east}},
        {"a stroke far north-east", {north, north}, {east - 1, east}},
        {"a stroke far south-west", {south, south + 1}, {west, west}},
    };
    for (const auto& f : figures) {
        SCOPED_TRACE(f.what);
        const int count = static_cast<int>(f.latitudes.size());
        // Each shape is tried as an open line and as a polygon, whose added closing segment gives
        // the hit tests one more far-reaching edge.
        std::vector<std::unique_ptr<CUserPointFigure>> both;
        both.push_back(CUserPointFigure::Create(f.latitudes.data(), f.longitudes.data(), count));
        both.push_back(CUserPolygon::Create(f.latitudes.data(), f.longitudes.data(), count));
        for (const auto& figure : both) {
            for (const POINT at : {POINT{0, 0}, POINT{kViewSize - 1, 0}, POINT{0, kViewSize - 1},
                                   POINT{kViewSize - 1, kViewSize - 1}}) {
                // The results of these four calls are deliberately not checked: the test is about
                // the arithmetic on the way to them.
                figure->HitTestPointDC(at, &m_dc, &m_projection, &fine);
                // A 4 x 4 pixel rectangle round the corner, partly outside the window; at (0, 0)
                // it runs from -2 to 2.
                const RECT dragged{at.x - 2, at.y - 2, at.x + 2, at.y + 2};
                figure->HitTestRectDC(&dragged, &m_dc, &m_projection, &fine);
                figure->HitTestLine(at, &m_dc, &m_projection, &fine, 3);
                figure->DistanceTo(at, &m_projection, &fine);
            }
        }
    }
}

TEST_F(FigureTest, DistanceIsToTheNearestSegmentAndNoneForAnEmptyFigure)
{
    const Points path{{20, 100}, {80, 100}, {80, 40}};
    auto figure = CUserPointFigure::Create(path.latitudes.data(), path.longitudes.data(), 3);
    // The last case lies 3 right of and 4 below the bend at (80, 100), so its nearest point is the
    // vertex, at distance 5.
    struct Case { POINT point; int distance; };
    for (const Case c : {Case{{50, 110}, 10}, Case{{90, 50}, 10}, Case{{10, 100}, 10}, Case{{83, 104}, 5}})
        EXPECT_EQ(figure->DistanceTo(c.point, &m_projection, &m_mapper), c.distance) << c.point.x << "," << c.point.y;
    figure->RemoveAllPoints();
    // -1 keeps "no figure" apart from 0, which means on the line.
    EXPECT_EQ(figure->DistanceTo(POINT{50, 110}, &m_projection, &m_mapper), -1);
}

TEST_F(FigureTest, FarPointsAreHeldTo16BitsForDrawing)
{
    const Points far{{40100, 100}, {-40000, 40100}};
    const auto figure = CUserPointFigure::Create(far.latitudes.data(), far.longitudes.data(), 2);
    POINT points[2];
    // Writes one entry for each point of the figure, so the array needs room for both. TRUE asks
    // for the clamping.
    figure->ToLogicalAll(points, &m_projection, &m_mapper, TRUE);
    EXPECT_EQ(points[0].x, 32767);
    EXPECT_EQ(points[0].y, 100);
    EXPECT_EQ(points[1].x, -32768);
    EXPECT_EQ(points[1].y, 32767);
    figure->ToLogical(0, &points[0], &m_projection, &m_mapper, FALSE);
    EXPECT_EQ(points[0].x, 40100) << "unless asked";
    CRect bounds;
    // The margin of 5 is added after the clamping, so the edges may pass the 16-bit limits: -32768
    // - 5 = -32773 and 32767 + 5 = 32772.
    figure->GetBoundsRect(&bounds, &m_projection, &m_mapper, TRUE, 5);
    EXPECT_EQ(bounds, CRect(-32773, 95, 32772, 32772));
}

TEST_F(FigureTest, APolylineDrawsWithItsStyleAndShowsSelection)
{
    const Points path{{20, 100}, {180, 100}};
    auto figure = CUserPointFigure::Create(path.latitudes.data(), path.longitudes.data(), 2);
    CGenreStyle listStyle;
    listStyle.m_crPen = RGB(0, 0, 255);
    listStyle.m_nPenWidth = 3;
    listStyle.m_bVertexMarks = TRUE;
    listStyle.m_crVertexMark = RGB(0, 255, 0);
    listStyle.m_nVertexMarkSize = 5;
    // The figure refers to this very object, as the last check of the test shows, so listStyle
    // must outlive its use by the figure.
    figure->SetStyleInUse(&listStyle);
    listStyle.Apply(&m_dc);
    figure->Draw(&m_dc, &m_projection, &m_mapper);
    listStyle.Restore(&m_dc);
    EXPECT_EQ(m_image.pixel(100, 101), 0xFF0000FF) << "3 pixels wide in the list's colour";
    // A mark of size 5 is centred on its vertex, covering 18 to 22 for x = 20. BoundsOf gives one
    // rectangle round both marks, hence the union.
    EXPECT_EQ(BoundsOf(m_image, 0xFF00FF00), QRect(18, 98, 5, 5) | QRect(178, 98, 5, 5)) << "a mark at each end";

    // Selected: a tracker frame, the line red in the style's width, red marks.
    m_image.fill(kBackground);
    figure->SetSelected(TRUE);
    listStyle.Apply(&m_dc);
    figure->Draw(&m_dc, &m_projection, &m_mapper);
    listStyle.Restore(&m_dc);
    EXPECT_EQ(m_image.pixel(100, 99), 0xFFFF0000);
    EXPECT_EQ(m_image.pixel(100, 101), 0xFFFF0000);
    EXPECT_EQ(m_image.pixel(20, 100), 0xFFFF0000) << "the end mark in red";
    EXPECT_FALSE(BoundsOf(m_image, 0xFF000000).isNull()) << "the tracker's black frame";

    // Its own style wins over the list's.
    m_image.fill(kBackground);
    figure->SetSelected(FALSE);
    CGenreStyle own;
    own.m_crPen = RGB(255, 0, 255);
    // The list's style is still applied to the device context below, so the figure has to bring in
    // its own pen while drawing.
    figure->SetOwnStyle(TRUE, &own);
    listStyle.Apply(&m_dc);
    figure->Draw(&m_dc, &m_projection, &m_mapper);
    listStyle.Restore(&m_dc);
    EXPECT_EQ(m_image.pixel(100, 100), 0xFFFF00FF);
    EXPECT_EQ(m_image.pixel(100, 101), kBackground) << "1 pixel wide";
    EXPECT_TRUE(BoundsOf(m_image, 0xFF00FF00).isNull()) << "its style has no marks";
    // Giving up its own style returns the figure to the list's style set earlier, without another
    // SetStyleInUse.
    figure->SetOwnStyle(FALSE, nullptr);
    EXPECT_EQ(figure->GetStyleInUse(), &listStyle);
}

TEST_F(FigureTest, APolygonFillsWithItsStyle)
{
    const Points triangle{{20, 20}, {120, 20}, {20, 120}};
    auto polygon = CUserPolygon::Create(triangle.latitudes.data(), triangle.longitudes.data(), 3);
    CGenreStyle style;
    style.m_nFillStyle = fsSolid;
    style.m_crFill = RGB(0, 255, 0);
    polygon->SetOwnStyle(TRUE, &style);
    // No style is applied to the device context here; the polygon draws from its own style alone.
    polygon->Draw(&m_dc, &m_projection, &m_mapper);
    EXPECT_EQ(m_image.pixel(40, 40), 0xFF00FF00);
    // (20, 70) lies on the edge from the third corner back to the first, which exists only through
    // the appended point.
    EXPECT_EQ(m_image.pixel(20, 70), 0xFF000000) << "the black outline closed back to the start";
    // Outside the slanted edge, where x + y = 140.
    EXPECT_EQ(m_image.pixel(100, 100), kBackground);
}

} // namespace
