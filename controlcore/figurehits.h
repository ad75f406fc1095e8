#pragma once
// The arithmetic of the hit tests of figures drawn over the map (both
// controls): how far a window point lies from a segment's line and from a
// circle's ring. Window points of far vertices are saturated to the 32-bit
// range, so their differences fill 33 bits and the products of those
// overflow 64: everything here is computed in 128 bits. Pure functions.

#include "platform/core/rect.h"

namespace controlcore {

// Whether the point lies less than tolerance pixels from the line through
// the two ends, measured across it with each component of the offset
// truncated toward zero; ends that coincide measure to that point.
bool NearLine(POINT point, POINT from, POINT to, int tolerance);

// Whether the point lies on the ring of the circle in the box of the two
// corners (its radius half the smaller signed side, taken as a magnitude)
// within tolerance pixels either side.
bool OnCircleRing(POINT point, POINT corner1, POINT corner2, int tolerance);

} // namespace controlcore
