/*
 * Closes a user's point list into a ring and draws it as a polygon; point storage, conversion to
 * pixels and hit tests stay with the polyline base.
 */
#include "userpolygon.h"

#include "platform/gdi/clippedfigures.h"

namespace control98 {

std::unique_ptr<CUserPolygon> CUserPolygon::Create(const LONG* latitudes, const LONG* longitudes, int count)
{
    if (!latitudes || !longitudes || count < 1)
        return nullptr;
    return std::unique_ptr<CUserPolygon>(new CUserPolygon(latitudes, longitudes, count));
}

CUserPolygon::CUserPolygon(const LONG* latitudes, const LONG* longitudes, int count)
    : CUserPointFigure(latitudes, longitudes, count)
{
    // Create refuses a count below one, so index 0 exists. A single point is its own last point
    // and gets no copy.
    const CDblPoint first = GetPoint(0);
    const CDblPoint last = GetPoint(GetPointCount() - 1);
    if (last.x != first.x || last.y != first.y)
        AppendPoint(first);
}

void CUserPolygon::DrawOutline(CDC* pDC, const POINT* points, int count)
{
    clippedfigures::Polygon(*pDC, points, count);
}

} // namespace control98
