#pragma once
// Figures whose points lie far outside what a context draws on, drawn
// along their own lines. A map's window point of a far vertex lies
// thousands to billions of pixels off; holding each coordinate to a range
// (as 16-bit drawing once required) bends every segment towards the far
// corner of that range and cuts fills wrongly. Instead each figure is cut
// to the drawable box: the context's surface grown by a margin far wider
// than any pen reaches, so that the cut edges and ends lie well outside
// what is drawn, and short enough that every coordinate handed on stays
// within 16 bits. Points are logical coordinates of the context.
//
// The cutting itself (Liang-Barsky for segments, Sutherland-Hodgman for
// rings) works in doubles, keeps the points inside the box as they are
// and rounds only the points where a line crosses the box, so a figure
// that lies within the box draws exactly as it did unclipped.
// Pure functions, apart from the drawing ones which draw on the context
// with its pen, brush and modes.

#include "platform/core/rect.h"

#include <vector>

class CDC;

namespace clippedfigures {

// How far beyond the surface the drawable box reaches.
inline constexpr LONG kDrawableMargin = 16384;

// The surface of the context in its logical coordinates, grown by the
// margin; empty for a context without a surface.
CRect DrawableBox(const CDC& dc);

// The parts of the chain inside the box, each a chain of at least two
// points, in their order.
std::vector<std::vector<POINT>> ClipPolyline(const POINT* points, int count, const RECT& box);
// The ring (closed or not) cut to the box: the box's part of its inside,
// as one ring whose cut edges run along the box; empty when nothing of
// it is inside.
std::vector<POINT> ClipPolygon(const POINT* points, int count, const RECT& box);
// The ellipse inside the rectangle as a ring of points no more than a
// quarter pixel off its true outline, cut to the box.
std::vector<POINT> ClipEllipse(const RECT& bounds, const RECT& box);

// Each draws the figure's part in the context's drawable box, as CDC's
// function of the same name draws the whole; nothing when no part of it
// lies there.
void Polyline(CDC& dc, const POINT* points, int count);
void Polygon(CDC& dc, const POINT* points, int count);
void Ellipse(CDC& dc, const RECT& bounds);
void Rectangle(CDC& dc, const RECT& bounds);

} // namespace clippedfigures
