// The arithmetic of the figures' hit tests, near and far: window points of
// far vertices saturate to the 32-bit range, where differences squared no
// longer fit in 64 bits (UndefinedBehaviorSanitizer watches).

#include "controlcore/figurehits.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using controlcore::NearLine;
using controlcore::OnCircleRing;

// The line runs on past its two ends: (50, 1) lies 40 pixels beyond the segment from (0, 0) to
// (10, 0), yet counts as 1 pixel away. Coinciding ends give no direction, so the distance is to
// the point itself: (2, 2) is about 2.8 from (0, 0), a hit at 3.
TEST(FigureHitsTest, NearALine)
{
    const struct {
        const char* what;
        POINT point, from, to;
        // Exclusive: a distance of 3 misses at tolerance 3, while 2 hits.
        int tolerance;
        bool near;
    } cases[] = {
        {"2 pixels across a level segment", {5, 2}, {0, 0}, {10, 0}, 3, true},
        {"exactly the tolerance is a miss", {5, 3}, {0, 0}, {10, 0}, 3, false},
        {"beyond the ends the line still counts", {50, 1}, {0, 0}, {10, 0}, 3, true},
        {"ends that coincide measure to the point", {2, 2}, {7, 7}, {7, 7}, 1, false},
        {"ends that coincide, near", {2, 2}, {0, 0}, {0, 0}, 3, true},
        {"a slanted line, components truncated", {1, 0}, {0, 0}, {10, 10}, 1, true},
        {"the diagonal of the whole range", {0, 0}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, 1, true},
        {"far off the diagonal", {INT_MAX, INT_MIN}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, 5, false},
        {"5 pixels off the widest level line", {0, 5}, {INT_MIN, 0}, {INT_MAX, 0}, 6, true},
        {"a far point, a short segment", {INT_MIN, INT_MAX}, {0, 0}, {3, 4}, 10, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NearLine(c.point, c.from, c.to, c.tolerance), c.near) << c.what;
}

// Opposite corners, in either order, bound the circle: (0, 0) and (20, 20) give centre (10, 10)
// and radius 10, so (22, 10) is 2 pixels off the ring.
TEST(FigureHitsTest, OnACirclesRing)
{
    const struct {
        const char* what;
        POINT point, corner1, corner2;
        // Inclusive, unlike the line's: at 0 a point exactly on the ring still hits.
        int tolerance;
        bool on;
    } cases[] = {
        {"on the ring", {20, 10}, {0, 0}, {20, 20}, 1, true},
        {"the centre", {10, 10}, {0, 0}, {20, 20}, 1, false},
        {"just outside the tolerance", {22, 10}, {0, 0}, {20, 20}, 1, false},
        {"the smaller side gives the radius", {15, 10}, {0, 0}, {40, 20}, 0, false},
        {"corners given the other way round", {20, 10}, {20, 20}, {0, 0}, 0, true},
        {"the ring of the whole range", {INT_MAX, 0}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, 0, true},
        {"a far point, a small circle", {INT_MAX, INT_MIN}, {0, 0}, {2, 2}, 3, false},
        {"a far point, a wide tolerance", {INT_MIN, INT_MIN}, {0, 0}, {2, 2}, INT_MAX, false},
    };
    // Even INT_MAX misses in the last row, as the corner (INT_MIN, INT_MIN) is about 3.04 billion
    // from the centre.
    for (const auto& c : cases)
        EXPECT_EQ(OnCircleRing(c.point, c.corner1, c.corner2, c.tolerance), c.on) << c.what;
}

} // namespace
