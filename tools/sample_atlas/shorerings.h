#pragma once
// Turns the shoreline pieces of a region into the areas to paint. The
// shoreline data comes in pieces cut at the edges of its storage bins and of
// the region; each piece keeps land on its left. Joined up, a piece either
// closes on itself (an island, a lake) or runs from one edge of the region
// to another, and is then closed along the region's edge on the side where
// its area lies.

#include "geoline.h"

#include <array>
#include <functional>
#include <vector>

constexpr int kShoreLevels = 4;

struct CShoreAreas {
    // rings[level - 1]: the closed outlines of that level's areas. Painting
    // levels 1 to 4 in order, each over the one before, gives land and water.
    std::array<std::vector<CGeoLine>, kShoreLevels> rings;
    // The joined shorelines (without the region's edges), to be drawn.
    std::vector<CShoreLine> lines;
};

// levelAt answers the deepest level at a corner of the region (0 for the
// sea); it is asked only for levels that no line crosses the region at.
// Throws std::runtime_error when an open line does not end on the region's
// edge or the pieces of a level disagree about their side.
CShoreAreas AssembleShoreAreas(const CGeoRegion& region, const std::vector<CShoreLine>& pieces,
                               const std::function<int(const CGeoPoint&)>& levelAt);
