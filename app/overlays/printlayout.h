#pragma once
// The arithmetic of a print run: how the source picture is cut into bands
// no larger than a third of the screen, where the map lands on the page,
// and how many band cells of a row or column still reach the printable
// page. Pure functions.

#include "platform/core/rect.h"

#include <vector>

// The bands of a source rectangle, row by row from the top and column by
// column from the left, with the grid they form.
struct CPrintBands {
    int nRows = 1;
    int nColumns = 1;
    std::vector<CRect> bands;
};

// Cuts the source into (height + limit height) / limit height rows and
// (width + limit width) / limit width columns, so that a source exactly one
// limit wide already gives two; every cell but the last of its row and
// column is the source size divided by the count, the last takes the rest.
// As many bands as the source needs: a map window larger than the screen
// gives more than 4 x 4. A limit below 1 counts as 1.
CPrintBands SplitIntoBands(const CRect& source, CSize limit);

// Where the map lands on the page and the printer pixels per source pixel.
struct CPrintPlacement {
    double dPixelsX = 0;
    double dPixelsY = 0;
    CRect rcMapArea;
};

// What the layout takes: the atlas raster resolution R (pixels a
// millimetre), the printer's pixels an inch, whether the source is the
// display-size picture (25.4 / R of a millimetre a pixel, else 1), the
// scale in percent (ignored, 100, for an atlas page printed at atlas size),
// the margins in millimetres and the source size in pixels.
struct CPrintLayoutInput {
    int nResolution = 0;
    int nLogPixelsX = 0;
    int nLogPixelsY = 0;
    bool bDisplaySize = true;
    bool bAtlasPage = false;
    int nScale = 100;
    CRect rcMargins;
    CSize source;
};

// FALSE for a resolution of 0 or less, which gives no layout.
BOOL PlaceMap(const CPrintLayoutInput& input, CPrintPlacement& placement);

// How many of count cells of an area extent pixels long that starts
// margin pixels in still reach the page edge: whole cells lying wholly
// beyond the edge are dropped, a partly visible one stays (the device clips
// it).
int CellsOnPage(int count, int margin, int extent, int pageEdge);
