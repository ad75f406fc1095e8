#pragma once
// The towns and places the sample atlas names, at their real positions
// (WGS84 degrees: stations, city halls and landmarks).

#include <vector>

struct CPlaceName {
    const char* name;  // UTF-8
    double latitude;
    double longitude;
    // 1 cities named on the map of Japan, 2 towns of the Kanto map, 3 places
    // of the Tokyo Bay map, 4 places of the city maps. A layer names every
    // place of its rank and of the ranks before it.
    int rank;
};

const std::vector<CPlaceName>& SamplePlaceNames();
