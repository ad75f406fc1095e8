#pragma once
// Which layer of a map book both map controls show at a position: the type
// libraries' LayerModeConstants, whether a layer holds a position, the
// choice by mode and scale among the layers that do, and the book's
// scrolling range in a plane. Functions over the foundation's book model;
// the tests choose, in the control's shown blocks they are given, the block
// of each layer they examine (a caller that only asks gives a copy), and
// move nothing of the book. User-interface thread only, like the book.

#include "shownblocks.h"

#include "foundation/dblgeom.h"

class CKivBook;
class CKivLayer;
class CKivLayerBlock;
class CKivProjection;
class CLatLong;

namespace controlcore {

// The type libraries' LayerModeConstants.
enum LayerModeConstants {
    lmMostWide = 0,           // the layer of the largest scale
    lmWideWhenNomatch = 1,    // the smallest scale of at least the target
    lmNarrowWhenNomatch = 2,  // the largest scale of at most the target
    lmMostNarrow = 3,         // the layer of the smallest scale
    lmNoChange = 4,           // the engine keeps its layer; nothing is found here
};

// Whether a page (mode 1 left out) of one of the layer's blocks holds the
// position (degrees), each block converting it with its own projection;
// the first block that does becomes the layer's shown block. false, the
// shown block left as it was, when none does.
bool ContainsPoint(CShownBlocks& shown, const CKivLayer& layer, const CLatLong& position);

// The layer for a position by mode and target scale (lmMostWide to
// lmMostNarrow) among the layers that hold it, each of them showing the
// block that holds it; of equal scales the first in the book's list. Null
// for any other mode and when no layer qualifies.
CKivLayer* FindLayerBlock(CShownBlocks& shown, const CKivBook& book, const CLatLong& position, int mode,
                          double target);

// The book's scrolling range (its south-west and north-east corners) in
// plane metres of the projection, put in order.
CDblRect ScrollBoundsInPlane(const CKivBook& book, const CKivProjection& projection);

// The extent the view of a layer's block scrolls over, in its plane
// metres, put in order: the block's own bounds when the book's
// scroll-range scale is positive and below the block's scale, else the
// book's scrolling range. Empty without a block or its projection.
CDblRect GetScrollRange(const CKivBook& book, const CKivLayerBlock* block);

} // namespace controlcore
