#pragma once
// What the map control asks of a map book beyond the foundation's own
// members: the layer a move shows by layer mode and scale, the layer that
// covers a rectangle, whether a layer holds a position, the book's extent in
// plane metres, and turning a point. Functions over the foundation's book
// model, which they read and whose layers' current blocks they move.
// User-interface thread only, like the book.

class CDblPoint;
class CDblRect;
class CKivBook;
class CKivLayer;
class CKivProjection;
class CLatLong;

namespace control98 {

// How a move chooses its layer (the type library's LayerModeConstants).
enum LayerModeConstants {
    lmMostWide = 0,           // the widest layer
    lmWideWhenNomatch = 1,    // the narrowest layer of at least the scale
    lmNarrowWhenNomatch = 2,  // the widest layer of at most the scale
    lmMostNarrow = 3,         // the narrowest layer
    lmNoChange = 4,           // the engine keeps its layer; nothing is found here
};

// Whether a page of one of the layer's blocks holds the position; the first
// block that does becomes the layer's current block. Pages that are not
// available are left out.
bool ContainsPoint(CKivLayer& layer, const CLatLong& position);

// The layer, by mode, among the layers that hold the position (each of them
// takes the block that holds it as its current block); of equal scales the
// first in the book's list. Null for lmNoChange and any unknown mode, and
// when no layer qualifies.
CKivLayer* FindLayerBlock(CKivBook& book, const CLatLong& position, int mode, double scale);

// The narrowest layer of at least the scale that covers the rectangle
// completely (IntersectRect gives irCompletely); of equal scales the first.
// The corners hold latitude in x and longitude in y, degrees.
CKivLayer* FindLayerForRect(CKivBook& book, const CDblPoint& corner1, const CDblPoint& corner2, double scale);

// The book's scrolling range in plane metres of the projection: its
// south-west and north-east corners, longitudes folded into -180..180,
// converted and put in order. The range is the one the detailed layers
// scroll in (the union of the blocks up to the book's scroll-range scale),
// which with no such scale is the whole book.
CDblRect GetLogicalRect(const CKivBook& book, const CKivProjection& projection);

// Turns the point about the centre by the angle in degrees (anticlockwise
// with y upward).
void Rotate(CDblPoint& point, const CDblPoint& centre, double degrees);

} // namespace control98
