#pragma once
// What one block's map shows, in plane metres of the block's projection:
// land and water areas, shorelines, rivers and the graticule. Gathered once
// per block from the shoreline data and drawn on each of its pages.

#include "atlasplan.h"
#include "blockgeometry.h"
#include "shorerings.h"

#include <array>
#include <string>
#include <vector>

using CPlaneLine = std::vector<CDblPoint>;

struct CGraticuleLine {
    bool parallel = true;  // a line of latitude; else of longitude
    int minutes = 0;       // its latitude or longitude, minutes of arc, Tokyo datum
    CPlaneLine points;
};

struct CBlockFeatures {
    // areas[level - 1]: painted in level order, land over sea, lake over
    // land, and so on.
    std::array<std::vector<CPlaneLine>, kShoreLevels> areas;
    std::vector<CPlaneLine> coastlines;
    std::vector<CPlaneLine> lakeShores;
    std::vector<CPlaneLine> rivers;
    std::vector<CGraticuleLine> graticule;
};

// Runs GMT in the work folder for the shorelines and rivers around the
// block (throws std::runtime_error when that fails).
CBlockFeatures GatherBlockFeatures(const CLayerPlan& layer, const CBlockGeometry& geometry,
                                   const std::string& workFolder);

// Writes the lines as GMT's multiple-segment text (x and y in metres).
void WriteGmtLines(const std::string& nativePath, const std::vector<CPlaneLine>& lines);
