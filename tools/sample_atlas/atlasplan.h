#pragma once
// The plan of the sample atlas: its layers (one per scale), the blocks of
// each layer (a region with its own projection, cut into a grid of pages as
// in a printed atlas) and the pages. Texts are UTF-8; the writers convert
// them to the system's CP932.

#include "platform/core/wintypes.h"

#include <string>
#include <vector>

struct CPagePlan {
    int column = 0;  // in the block's grid, from the left
    int row = 0;     // from the bottom
    const char* name = "";   // the page's name in the page list (its number in the atlas)
    const char* title = "";  // the sheet title
};

struct CBlockPlan {
    const char* name = "";  // the block's name in the map list
    const char* code = "";  // ASCII: the folder of its images and the name of its page list
    int projectionType = 0;
    // Degree texts ("degrees/minutes/milliseconds") and the scale factor as
    // the map list holds them, so that the system builds the very same
    // projection from them.
    const char* originLatitude = "";
    const char* originLongitude = "";
    const char* factor = "";
    // The middle of the page grid, WGS84 degrees.
    double centreLatitude = 0.0;
    double centreLongitude = 0.0;
    int columns = 1;
    int rows = 1;
    int pageWidth = 0;  // pixels
    int pageHeight = 0;
    DWORD method = 4;   // tile compression
    std::vector<CPagePlan> pages;
};

struct CLayerPlan {
    int scale = 0;
    const char* name = "";  // no blanks: the layer lists read it as one word
    int townRank = 0;       // towns of this rank or a higher one (a smaller number) are named
    int graticuleMinutes = 60;
    char shoreResolution = 'f';  // GMT's resolution letter
    double minimumArea = 0.0;    // km^2: smaller islands and lakes are left out
    std::vector<std::string> riverClasses;
    double lineWidth = 1.0;      // points (= pixels) of shorelines and rivers
    std::vector<CBlockPlan> blocks;
};

struct CAtlasPlan {
    // The book description (section "kivbook").
    const char* title = "";
    const char* subtitle = "";
    const char* creator = "";
    const char* details = "";
    const char* version = "";
    int projectionType = 0;
    const char* originLatitude = "";
    const char* originLongitude = "";
    const char* factor = "";
    int defaultScale = 0;
    double defaultLatitude = 0.0;  // WGS84 degrees; written in the Tokyo datum
    double defaultLongitude = 0.0;
    int pixelsPerMillimetre = 0;   // the book's "pixel"
    int scrollRangeScale = 0;
    // Layers from the widest to the most detailed.
    std::vector<CLayerPlan> layers;
};

const CAtlasPlan& SampleAtlasPlan();
