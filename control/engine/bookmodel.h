#pragma once
// What the second-edition control asks of a map book beyond the
// foundation's own members and the layer choice both controls share
// (controlcore): how much of a latitude/longitude rectangle a layer's pages
// cover, the layer that covers one, and the layer of a scale. Functions
// over the foundation's book model; the tests choose the block of each
// layer they examine in the shown blocks they are given (a caller that only
// asks gives a set of its own). User-interface thread only.

#include "controlcore/layerchoice.h"

#include "foundation/dblgeom.h"

class CKivBook;
class CKivLayer;
class CKivLayerBlock;
class CLatLong;

namespace vstrnct2 {

// The type library's IntersectResults.
enum IntersectResults {
    irNolap = 0,
    irPartially = 1,
    irCompletely = 2,
};

// The layer modes, whether a layer holds a position, the layer choice by
// mode and the shown blocks are the controls' shared ones.
using controlcore::ContainsPoint;
using controlcore::CShownBlocks;
using controlcore::FindLayerBlock;
using controlcore::GetScrollRange;
using controlcore::LayerModeConstants;
using enum controlcore::LayerModeConstants;

// How much of the rectangle of the two corners (degrees, longitudes as
// given) the layer's pages cover. irNolap when no page holds the
// rectangle's centre, taken in whole milliseconds of arc; otherwise the
// block that holds it is shown and the rectangle, in that block's plane
// metres, is measured by IntersectPlaneRect.
int IntersectRect(CShownBlocks& shown, const CKivLayer& layer, const CLatLong& corner1, const CLatLong& corner2);

// The coverage test of a rectangle in plane metres of the layer's block
// (one of its own): irNolap when it misses the block's bounds (touching counts as
// meeting); irCompletely when the bounding rectangles of the pages that
// meet it leave none of its cells uncovered, on a grid of 32767 cells
// along the longer side of the box around it and the block; irPartially
// otherwise, also when no page meets it. Page bounds of every block are
// taken as stored, in their own block's plane, even where the blocks'
// projections differ.
int IntersectPlaneRect(const CKivLayer& layer, const CKivLayerBlock* block, const CDblRect& rect);

// Whether the bounds of a page of one of the layer's blocks meet the
// rectangle of the two corners (degrees), put into each block's own plane;
// touching counts. Moves nothing.
BOOL OverlapsRect(const CKivLayer& layer, const CLatLong& corner1, const CLatLong& corner2);

// Of the layers of at least the scale that cover the rectangle completely,
// the one of the smallest scale, the first of equals; null when none does.
// Every layer of at least the scale is tested, and shows the block that
// holds the rectangle's centre.
CKivLayer* FindLayerForRect(CShownBlocks& shown, const CKivBook& book, const CLatLong& corner1, const CLatLong& corner2, double minScale);

// The first layer with a block whose scale, truncated, is the given one
// truncated; layers without blocks are passed over. Null when none is.
CKivLayer* FindLayerByScale(const CKivBook& book, double scale);

// The first layer that has a block: the layer shown when no layer has the
// book's first scale.
CKivLayer* FirstLayerWithBlock(const CKivBook& book);

} // namespace vstrnct2
