#include "foundation/planegeometry.h"

#include <gtest/gtest.h>

#include <cfloat>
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
    // label halfway to it would sit in the C's opening. The clockwise rings
    // start at a convex corner turning right, where an unsigned angle would
    // aim the ray out of the ring.
    const std::vector<CDblPoint> hooked = {{5, 15},  {30, 15}, {30, 20}, {0, 20}, {0, 0}, {45, 0},
                                           {45, 12}, {40, 12}, {40, 5},  {5, 5},  {5, 15}};
    const std::vector<CDblPoint> hookedClockwise(hooked.rbegin(), hooked.rend());
    const std::vector<CDblPoint> ell = {{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}, {0, 0}};
    const std::vector<CDblPoint> ellClockwise(ell.rbegin(), ell.rend());
    const std::vector<CDblPoint> ellFromReflex = {{10, 4}, {4, 4}, {4, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 4}};
    const std::vector<CDblPoint> arrow = {{0, 0}, {10, 5}, {0, 10}, {3, 5}, {0, 0}};  // an acute first corner
    const std::vector<CDblPoint>* const rings[] = {&hooked,       &hookedClockwise, &ell,
                                                   &ellClockwise, &ellFromReflex,   &arrow};
    for (const std::vector<CDblPoint>* ring : rings) {
        x = y = -1;
        PolygonInnerPoint(ring->data(), static_cast<int>(ring->size()), x, y);
        EXPECT_EQ(Inside(x, y, *ring), 1) << "label at " << x << ", " << y;
    }
    x = y = -1;
    PolygonInnerPoint(hooked.data(), static_cast<int>(hooked.size()), x, y);
    EXPECT_NEAR(x, 27.5, 1e-9);
    EXPECT_NEAR(y, 17.5, 1e-9);

    x = y = -1;
    PolygonInnerPoint(unit.data(), 1, x, y);
    EXPECT_EQ(x, -1) << "too few points write nothing";
}

} // namespace
