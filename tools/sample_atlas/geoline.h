#pragma once
// Positions and lines in geographic degrees, as the shoreline data gives
// them (WGS84).

#include <vector>

struct CGeoPoint {
    double longitude = 0.0;
    double latitude = 0.0;

    bool operator==(const CGeoPoint&) const = default;
};

using CGeoLine = std::vector<CGeoPoint>;

struct CGeoRegion {
    double west = 0.0;
    double east = 0.0;
    double south = 0.0;
    double north = 0.0;
};

// A piece of shoreline with its level: 1 land against the sea, 2 lake,
// 3 island in a lake, 4 pond on such an island.
struct CShoreLine {
    int level = 0;
    CGeoLine points;
};
