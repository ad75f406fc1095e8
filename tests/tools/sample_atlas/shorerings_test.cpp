/*
 * Checks how AssembleShoreAreas turns directed shorelines into closed rings, level by level, on a
 * square of ten by ten degrees. Points are written longitude first, and in the accepted cases land
 * lies on a line's left, so a lake (level 2) lies on its right. The area tests look at what the
 * rings paint at probe points, so they don't depend on where a ring starts.
 */
#include "shorerings.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

const CGeoRegion kRegion{0.0, 10.0, 0.0, 10.0};

// Even-odd test: counts the edges met by a ray from p towards greater longitude. For the island
// from 2,2 to 4,4 and p at 3,3, only the edge at longitude 4 lies ahead, so one flip gives inside.
bool Inside(const CGeoLine& ring, CGeoPoint p)
{
    bool inside = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const CGeoPoint& a = ring[i];
        const CGeoPoint& b = ring[j];
        // One end must lie above p and the other not. This skips level edges, so the division
        // never meets a zero.
        if ((a.latitude > p.latitude) != (b.latitude > p.latitude) &&
            p.longitude < (b.longitude - a.longitude) * (p.latitude - a.latitude) / (b.latitude - a.latitude) + a.longitude)
            inside = !inside;
    }
    return inside;
}

// What is painted at a point: the deepest level whose rings hold it.
int PaintedLevel(const CShoreAreas& areas, CGeoPoint p)
{
    // Levels are tried in ascending order and a later hit replaces an earlier one, so the island
    // in the lake gives 3, not 1.
    int level = 0;
    for (int k = 1; k <= kShoreLevels; ++k)
        for (const CGeoLine& ring : areas.rings[k - 1])
            if (Inside(ring, p))
                level = k;
    return level;
}

CShoreLine Line(int level, std::initializer_list<CGeoPoint> points)
{
    return {level, CGeoLine(points)};
}

struct Probe {
    CGeoPoint at;
    int level;
};

struct AreaCase {
    const char* name;
    std::vector<CShoreLine> pieces;
    // Returned by the callback for whatever point it is asked about. The all-land case needs it,
    // as no level 1 line is given there.
    int cornerLevel;
    std::vector<Probe> probes;
    size_t lines;
};

TEST(ShoreAreas, ClosesShorelinesOnTheSideOfTheirArea)
{
    const AreaCase cases[] = {
        {"a coast across the region, in two pieces, land to the north",
         {Line(1, {{0, 5}, {5, 5}}), Line(1, {{5, 5}, {10, 5}})},
         0,
         {{{5, 8}, 1}, {{5, 2}, 0}},
         1},
        {"the same coast run the other way: land to the south",
         {Line(1, {{10, 5}, {0, 5}})},
         0,
         {{{5, 8}, 0}, {{5, 2}, 1}},
         1},
        {"a strip of land between two coasts",
         {Line(1, {{0, 3}, {10, 3}}), Line(1, {{10, 7}, {0, 7}})},
         0,
         {{{5, 1}, 0}, {{5, 5}, 1}, {{5, 9}, 0}},
         2},
        {"a coast round the south-west corner, land inside it",
         {Line(1, {{4, 0}, {4, 4}, {0, 4}})},
         0,
         {{{2, 2}, 1}, {{8, 8}, 0}, {{2, 8}, 0}},
         1},
        {"an island in the sea",
         {Line(1, {{2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}})},
         0,
         {{{3, 3}, 1}, {{8, 8}, 0}},
         1},
        {"a region all land, with a lake holding an island",
         {Line(2, {{2, 2}, {2, 8}, {8, 8}, {8, 2}, {2, 2}}), Line(3, {{4, 4}, {6, 4}, {6, 6}, {4, 6}, {4, 4}})},
         1,
         {{{1, 1}, 1}, {{3, 3}, 2}, {{5, 5}, 3}},
         2},
        {"a lake cut by the south edge keeps the lake on the line's right",
         {Line(2, {{3, 0}, {3, 3}, {6, 3}, {6, 0}})},
         1,
         {{{4.5, 1}, 2}, {{1, 1}, 1}, {{4.5, 5}, 1}},
         1},
    };
    for (const AreaCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CShoreAreas areas =
            AssembleShoreAreas(kRegion, c.pieces, [&](const CGeoPoint&) { return c.cornerLevel; });
        for (const Probe& probe : c.probes)
            EXPECT_EQ(probe.level, PaintedLevel(areas, probe.at))
                << "at " << probe.at.longitude << ", " << probe.at.latitude;
        EXPECT_EQ(c.lines, areas.lines.size());
    }
}

TEST(ShoreAreas, JoinsThePiecesOfOneShoreline)
{
    // The eastern half of the coast comes first, so joining can't rely on the order of the pieces.
    const CShoreAreas areas = AssembleShoreAreas(
        kRegion, {Line(1, {{5, 5}, {10, 5}}), Line(1, {{0, 5}, {5, 5}}), Line(1, {{2, 2}, {3, 2}, {3, 3}}),
                  Line(1, {{3, 3}, {2, 3}, {2, 2}})},
        [](const CGeoPoint&) { return 0; });
    ASSERT_EQ(2u, areas.lines.size());
    for (const CShoreLine& line : areas.lines) {
        // The closed line is known by its equal ends, so the lines may come in either order.
        if (line.points.front() == line.points.back()) {
            EXPECT_EQ(5u, line.points.size());  // the island, from two pieces
        } else {
            EXPECT_EQ((CGeoLine{{0, 5}, {5, 5}, {10, 5}}), line.points);
        }
    }
}

TEST(ShoreAreas, RefusesShorelinesThatCannotBeClosed)
{
    const std::vector<CShoreLine> refused[] = {
        {Line(1, {{0, 5}, {5, 5}})},                                    // ends inside the region
        {Line(1, {{2, 2}, {2, 4}, {4, 4}, {4, 2}, {2, 2}})},            // an island with land on its right
        {Line(1, {{0, 3}, {10, 3}}), Line(1, {{0, 7}, {10, 7}})},       // two coasts that both keep land north
    };
    for (const auto& pieces : refused)
        EXPECT_THROW(AssembleShoreAreas(kRegion, pieces, [](const CGeoPoint&) { return 0; }), std::runtime_error);
}

} // namespace
