#include "foundation/planegeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<double> Xs(const std::vector<CDblPoint>& ring)
{
    std::vector<double> xs;
    for (const CDblPoint& p : ring)
        xs.push_back(p.x);
    return xs;
}

std::vector<double> Ys(const std::vector<CDblPoint>& ring)
{
    std::vector<double> ys;
    for (const CDblPoint& p : ring)
        ys.push_back(p.y);
    return ys;
}

int Inside(double x, double y, const std::vector<CDblPoint>& ring)
{
    const std::vector<double> xs = Xs(ring);
    const std::vector<double> ys = Ys(ring);
    return PointInPolygon(x, y, xs.data(), ys.data(), static_cast<int>(ring.size()));
}

const std::vector<CDblPoint> kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
const std::vector<CDblPoint> kDiamond = {{0, -10}, {10, 0}, {0, 10}, {-10, 0}, {0, -10}};
const std::vector<CDblPoint> kHooked = {{5, 15},  {30, 15}, {30, 20}, {0, 20}, {0, 0}, {45, 0},
                                        {45, 12}, {40, 12}, {40, 5},  {5, 5},  {5, 15}};
const std::vector<CDblPoint> kEll = {{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}, {0, 0}};

TEST(PlaneGeometry, IntersectsLines)
{
    struct Case { CDblPoint d1, p1, d2, p2; double t1, t2; int checked; };
    const Case cases[] = {
        {{1, 0}, {0, 0}, {0, 1}, {5, -5}, 5.0, 5.0, 0},     // perpendicular
        {{2, 2}, {0, 0}, {1, -1}, {0, 4}, 1.0, 2.0, 0},     // unnormalised directions
        {{1, 0}, {0, 0}, {2, 0}, {0, 1}, 1e300, 2.0, 1},    // parallel
        {{1, 0}, {0, 0}, {1, 1e-6}, {0, 1}, 1e300, 2.0, 1},  // nearly parallel
    };
    for (const Case& c : cases) {
        double t1 = 0.0;
        double t2 = 0.0;
        EXPECT_EQ(IntersectLinesChecked(c.d1, c.p1, c.d2, c.p2, t1, t2), c.checked);
        EXPECT_DOUBLE_EQ(t1, c.t1);
        EXPECT_DOUBLE_EQ(t2, c.t2);
    }

    double t1 = 0.0;
    double t2 = 0.0;
    IntersectLines({1, 0}, {0, 0}, {2, 0}, {0, 1}, t1, t2);
    EXPECT_EQ(t1, 1e10);
    EXPECT_EQ(t2, 1e10);
    IntersectLines({1, 0}, {0, 0}, {1, 1e-6}, {0, 1}, t1, t2);
    EXPECT_NE(t1, 1e10) << "only an exactly singular system counts as parallel here";

    EXPECT_EQ(IsEqual(1.0, 1.0), 1);
    EXPECT_EQ(IsEqual(1e300, 1e300), 1);
    EXPECT_EQ(IsEqual(1.0, 1.0 + DBL_EPSILON), 0);
    EXPECT_EQ(IsEqual(0.0, DBL_MIN / 2), 1);
    EXPECT_EQ(IsEqual(0.0, DBL_MIN), 0);
    EXPECT_EQ(Dot2({1, 2}, {3, 4}), 11.0);
}

TEST(PlaneGeometry, PointInPolygon)
{
    std::vector<CDblPoint> twice = kSquare;
    twice.insert(twice.end(), kSquare.begin() + 1, kSquare.end());
    std::vector<CDblPoint> thrice = twice;
    thrice.insert(thrice.end(), kSquare.begin() + 1, kSquare.end());

    struct Case { const std::vector<CDblPoint>* ring; double x, y; int expect; };
    const Case cases[] = {
        {&kSquare, 5, 5, 1},
        {&kSquare, 15, 5, 0},
        {&kSquare, -5, 5, 0},      // the ray crosses both sides
        {&kSquare, 10, 5, 2},      // on the right edge
        {&kSquare, 0, 5, 2},       // on the left edge
        {&kSquare, 5, 0, 0},       // a horizontal edge is not seen as boundary
        {&kDiamond, -5, 0, 1},     // the ray leaves through a corner
        {&kDiamond, -20, 10, 0},   // the ray only touches the top corner
        {&kDiamond, 5, 5, 2},      // on a sloping edge
        {&twice, 5, 5, 2},         // wound round twice
        {&thrice, 5, 5, 2},        // more than twice reads as twice
        {&thrice, 15, 5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Inside(c.x, c.y, *c.ring), c.expect) << c.x << ", " << c.y;
    EXPECT_EQ(PointInPolygon(5, 5, nullptr, nullptr, 0), 0);
}

TEST(PlaneGeometry, LengthsAndPointsAlong)
{
    const std::vector<CDblPoint> one = {{3, 4}};
    const std::vector<CDblPoint> line = {{0, 0}, {10, 0}};
    const std::vector<CDblPoint> bend = {{0, 0}, {10, 0}, {10, 10}};
    EXPECT_EQ(PolylineLength(one.data(), 1), 0.0);
    EXPECT_EQ(PolylineLength(nullptr, 0), 0.0);
    EXPECT_EQ(PolylineLength(std::vector<CDblPoint>{{0, 0}, {3, 4}}.data(), 2), 5.0);
    EXPECT_EQ(PolylineLength(bend.data(), 3), 20.0);

    struct Case { const std::vector<CDblPoint>* polyline; double distance; int expect; CDblPoint point; };
    const Case cases[] = {
        {&line, 4, 1, {4, 0}},
        {&line, 0, 1, {0, 0}},
        {&line, 10, 0, {-1, -1}},  // exactly the whole length is not found
        {&line, 11, 0, {-1, -1}},
        {&bend, 10, 1, {10, 0}},   // an inner vertex starts the next segment
        {&bend, 15, 1, {10, 5}},
    };
    for (const Case& c : cases) {
        CDblPoint point(-1, -1);
        EXPECT_EQ(PointAlongPolyline(c.polyline->data(), static_cast<int>(c.polyline->size()), c.distance, point),
                  c.expect)
            << c.distance;
        EXPECT_DOUBLE_EQ(point.x, c.point.x) << c.distance;
        EXPECT_DOUBLE_EQ(point.y, c.point.y) << c.distance;
    }
}

TEST(PlaneGeometry, SimplePolygons)
{
    struct Case { std::vector<CDblPoint> ring; int expect; double area; };
    const Case cases[] = {
        {{{0, 0}, {10, 0}, {0, 10}, {0, 0}}, 1, 50.0},
        {{{0, 0}, {0, 10}, {10, 0}, {0, 0}}, 1, 50.0},                 // clockwise
        {{{0, 0}, {10, 0}, {0, 10}, {0, 1e-7}}, 1, 50.0},              // closed within 1e-6
        {{{0, 0}, {1e-4, 0}, {0, 1e-4}, {0, 0}}, 1, 0.0},              // area below 1e-6
        {{{0, 0}, {10, 0}, {0, 10}, {1, 1}}, 0, -1.0},                 // open
        {{{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}}, 0, -1.0},       // bow-tie
        {{{0, 0}, {10, 0}, {0, 0}}, 0, -1.0},                          // three points
        {{{0, 0}, {10, 0}, {10, 10}, {5, 10}, {5, 5}, {0, 5}, {0, 0}}, 1, 75.0},  // concave
    };
    for (const Case& c : cases) {
        double area = -1.0;
        const int n = static_cast<int>(c.ring.size());
        EXPECT_EQ(IsSimplePolygon(c.ring.data(), n, area), c.expect) << n << " points, area " << c.area;
        EXPECT_DOUBLE_EQ(area, c.area);
    }
    const std::vector<CDblPoint> touching = {{0, 0}, {10, 0}, {10, 10}, {0, 0}};
    EXPECT_EQ(IsSelfIntersecting(touching.data(), 4), 0) << "edges meeting at a corner do not cross";
}

TEST(PlaneGeometry, DistanceToPolyline)
{
    const std::vector<CDblPoint> bend = {{0, 0}, {10, 0}, {10, 10}};
    const std::vector<CDblPoint> repeated = {{0, 0}, {0, 0}, {10, 0}};
    struct Case { const CDblPoint* points; int n; double x, y; double expect; int segment; };
    const Case cases[] = {
        {bend.data(), 3, 5, 5, 5.0, 0},      // first of two equal segments
        {bend.data(), 3, 12, 5, 2.0, 1},
        {bend.data(), 3, -3, -4, 5.0, 0},    // beyond the start clamps to it
        {bend.data(), 2, 5, 5, 5.0, 0},
        {bend.data(), 1, 3, 4, 5.0, 0},      // a single point
        {repeated.data(), 3, 0, 3, 3.0, 0},  // a degenerate segment measures to its point
        {bend.data(), 0, 3, 4, 0.0, -7},     // no points: index unchanged
    };
    for (const Case& c : cases) {
        int segment = -7;
        EXPECT_DOUBLE_EQ(PointToPolylineDistance(c.points, c.n, c.x, c.y, segment), c.expect) << c.x << ", " << c.y;
        EXPECT_EQ(segment, c.segment);
    }
}

TEST(PlaneGeometry, LabelPointLiesInside)
{
    const std::vector<CDblPoint> unit = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    double x = -1;
    double y = -1;
    PolygonInnerPoint(unit.data(), 5, x, y);
    EXPECT_DOUBLE_EQ(x, 0.5);
    EXPECT_DOUBLE_EQ(y, 0.5);

    // A C whose lower arm ends in a hook behind the corner the label ray
    // starts from: the ray's line meets the hook behind that corner, and a
    // label halfway to it would sit in the C's opening.
    x = y = -1;
    PolygonInnerPoint(kHooked.data(), static_cast<int>(kHooked.size()), x, y);
    EXPECT_NEAR(x, 27.5, 1e-9);
    EXPECT_NEAR(y, 17.5, 1e-9);

    x = y = -1;
    PolygonInnerPoint(unit.data(), 1, x, y);
    EXPECT_EQ(x, -1) << "too few points write nothing";
}

// Where the label of the ring went, when that is not inside it; empty when
// it is.
std::string LabelOutside(const std::vector<CDblPoint>& ring)
{
    double x = NAN;
    double y = NAN;
    PolygonInnerPoint(ring.data(), static_cast<int>(ring.size()), x, y);
    if (Inside(x, y, ring) == 1)
        return {};
    std::ostringstream text;
    text << "label at " << x << ", " << y << " of";
    for (const CDblPoint& p : ring)
        text << " (" << p.x << ", " << p.y << ")";
    return text.str();
}

// The closed ring begun at each of its corners, running as given and
// backwards.
std::vector<std::vector<CDblPoint>> EveryStart(const std::vector<CDblPoint>& ring)
{
    std::vector<CDblPoint> corners(ring.begin(), ring.end() - 1);
    std::vector<std::vector<CDblPoint>> rings;
    for (int backwards = 0; backwards < 2; ++backwards) {
        for (size_t start = 0; start < corners.size(); ++start) {
            std::vector<CDblPoint> started(corners.begin() + static_cast<std::ptrdiff_t>(start), corners.end());
            started.insert(started.end(), corners.begin(), corners.begin() + static_cast<std::ptrdiff_t>(start));
            started.push_back(started.front());
            rings.push_back(started);
        }
        std::reverse(corners.begin(), corners.end());
    }
    return rings;
}

// Areas as scripts and users give them: from any corner, either way round.
// An L begun at its inner corner turns right there only, where the ring
// closes, and the mean of its corners lies in the notch; the square with a
// dent sends the bisector from its first corner exactly through the far
// corner, which rounding can miss along with both its edges; the U has a
// straight corner between its turns; the spike runs out along its first
// edge and back, so that the first corner of one order is no corner.
TEST(PlaneGeometry, LabelPointLiesInsideWhereverTheRingStartsAndWhicheverWayItRuns)
{
    // An L in milliseconds of arc near Tokyo, as the area command takes it.
    std::vector<CDblPoint> ellOfArc;
    for (const CDblPoint& p : kEll)
        ellOfArc.emplace_back(128000000 + 3600 * p.x, 503000000 + 3600 * p.y);
    const struct {
        const char* what;
        std::vector<CDblPoint> ring;
    } kRings[] = {
        {"C with a hook", kHooked},
        {"L", kEll},
        {"L in milliseconds of arc", ellOfArc},
        {"arrow with an acute corner", {{0, 0}, {10, 5}, {0, 10}, {3, 5}, {0, 0}}},
        {"square with a dent", {{0, 10}, {0, 0}, {10, 0}, {10, 10}, {4, 10}, {2, 6}, {0, 10}}},
        {"comb", {{0, 0}, {10, 0}, {10, 8}, {8, 8}, {8, 3}, {6, 3}, {6, 8}, {4, 8}, {4, 3}, {2, 3}, {2, 8},
                  {0, 8}, {0, 0}}},
        {"U with a straight corner", {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {6, 10}, {6, 4}, {4, 4}, {4, 10},
                                      {0, 10}, {0, 0}}},
        {"square with a spike", {{0, 0}, {10, 0}, {5, 0}, {5, 8}, {0, 8}, {0, 0}}},
    };
    for (const auto& r : kRings)
        for (const std::vector<CDblPoint>& ring : EveryStart(r.ring))
            EXPECT_EQ(LabelOutside(ring), "") << r.what;
}

// Random star-shaped rings of 4 to 12 corners, half of them on a coarse
// grid so that label rays run exactly through corners, each from every
// corner and either way round.
TEST(PlaneGeometry, LabelPointsOfRandomRingsLieInside)
{
    std::mt19937 random(20240611);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int rings = 0;
    int outside = 0;
    std::string first;
    for (int made = 0; made < 2000; ++made) {
        const bool grid = made % 2 == 1;
        const int corners = 4 + static_cast<int>(random() % 9);
        std::vector<double> angles;
        for (int i = 0; i < corners; ++i)
            angles.push_back(unit(random) * 2 * M_PI);
        std::sort(angles.begin(), angles.end());
        std::vector<CDblPoint> ring;
        for (double angle : angles) {
            const double radius = 200 + 1000 * unit(random);
            CDblPoint p(radius * std::cos(angle), radius * std::sin(angle));
            if (grid)
                p = CDblPoint(std::round(p.x / 50) * 50, std::round(p.y / 50) * 50);
            ring.push_back(p);
        }
        ring.push_back(ring.front());
        double area = 0.0;
        const bool repeats = std::adjacent_find(ring.begin(), ring.end(), [](const CDblPoint& a, const CDblPoint& b) {
                                 return a.x == b.x && a.y == b.y;
                             }) != ring.end();
        if (repeats || !IsSimplePolygon(ring.data(), static_cast<int>(ring.size()), area) || area == 0.0)
            continue;
        for (const std::vector<CDblPoint>& started : EveryStart(ring)) {
            ++rings;
            const std::string label = LabelOutside(started);
            if (!label.empty() && outside++ == 0)
                first = label;
        }
    }
    EXPECT_GT(rings, 20000);
    EXPECT_EQ(outside, 0) << "first: " << first;
}

} // namespace
