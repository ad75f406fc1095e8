#pragma once
// What the map control asks of a map book beyond the foundation's own
// members and the layer choice both controls share (controlcore): the
// layer that covers a rectangle, and turning a point. Functions over the
// foundation's book model, which they read, choosing the blocks of the
// layers they test in the shown blocks they are given. User-interface
// thread only, like the book.

#include "controlcore/layerchoice.h"

class CDblPoint;
class CKivBook;
class CKivLayer;

namespace control98 {

// The layer modes, the layer choice by mode and the shown blocks are the
// controls' shared ones.
using controlcore::ContainsPoint;
using controlcore::CShownBlocks;
using controlcore::FindLayerBlock;
using controlcore::LayerModeConstants;
using enum controlcore::LayerModeConstants;

// The narrowest layer of at least the scale that covers the rectangle
// completely (IntersectRect gives irCompletely); of equal scales the first.
// The corners hold latitude in x and longitude in y, degrees.
CKivLayer* FindLayerForRect(CShownBlocks& shown, const CKivBook& book, const CDblPoint& corner1, const CDblPoint& corner2,
                            double scale);

// Turns the point about the centre by the angle in degrees (anticlockwise
// with y upward).
void Rotate(CDblPoint& point, const CDblPoint& centre, double degrees);

} // namespace control98
