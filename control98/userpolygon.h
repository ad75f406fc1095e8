#pragma once
// A closed ring of the user's: a polyline whose last point is its first,
// drawn filled with its style.
// Owned by the polygon list; user-interface thread only.

#include "userpointfigure.h"

namespace control98 {

class CUserPolygon : public CUserPointFigure {
public:
    // As the polyline; the ring is then closed with a copy of the first
    // point unless the last point is already the first. NULL for fewer
    // than one point or a missing array.
    static std::unique_ptr<CUserPolygon> Create(const LONG* latitudes, const LONG* longitudes, int count);

protected:
    CUserPolygon(const LONG* latitudes, const LONG* longitudes, int count);
    void DrawOutline(CDC* pDC, const POINT* points, int count) override;
};

} // namespace control98
