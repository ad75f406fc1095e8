#pragma once
// The text on the sheets: place names with their marks, laid out once per
// block so that a name crossing the edge of a page continues on the next
// one, and the graticule's values along each page's left and bottom edges.
// Drawn with IPA Gothic, without smoothing, in the palette's own colours.
// Needs a QGuiApplication.

#include "atlaspalette.h"
#include "blockfeatures.h"

#include <string>
#include <vector>

class QImage;

struct CMapLabel {
    CDblPoint anchor;    // the place, plane metres
    std::string text;    // UTF-8
    bool city = false;   // a city of the map of Japan
    int markSize = 0;    // pixels
    bool textShown = false;
    // Where the text's baseline begins, pixels from the anchor (y down).
    double textX = 0.0;
    double textY = 0.0;
};

// The places of the layer's ranks that lie on the block, each with its text
// beside its mark where it does not cover an earlier one (the higher ranks
// come first).
std::vector<CMapLabel> LayOutPlaceNames(const CLayerPlan& layer, const CBlockGeometry& geometry);

void DrawPlaceNames(QImage& sheet, const std::vector<CMapLabel>& labels, const CPageGeometry& page,
                    const CAtlasPalette& palette);
void DrawGraticuleValues(QImage& sheet, const std::vector<CGraticuleLine>& graticule, const CPageGeometry& page,
                         const CAtlasPalette& palette);

// Where a plane point lies on the page, pixels from its top-left corner.
CDblPoint PagePixel(const CPageGeometry& page, const CDblPoint& point);
