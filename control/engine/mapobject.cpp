/*
 * Takes positions to window pixels and back by way of the plane and the sheet. GetWindowPoint
 * feeds a graphic's position into that path on each call, so nothing here is cached. The root
 * object's hit test always misses, while a graphic's defers to its point test.
 */
#include "mapobject.h"

#include "mapcoord.h"

#include "controlcore/windowreach.h"
#include "foundation/projection.h"

#include <algorithm>

namespace vstrnct2 {

BOOL CMapObject::HitTest(POINT, CDC*, const CKivProjection*, const CMapCoord*, int) { return FALSE; }

CLatLong Folded(const CLatLong& position) { return CLatLong(position.latitude, position.longitude); }

POINT LatLongToWindow(const CLatLong& position, const CKivProjection* projection, const CMapCoord* mapper)
{
    POINT point{0, 0};
    if (!projection || !mapper)
        return point;
    CDblPoint sheet;
    // WorldToPlane yields the sheet point from plane metres here, the reverse of what its name
    // suggests; PlaneToWorld below undoes it.
    mapper->WorldToPlane(sheet, projection->LatLongToPlane(position));
    mapper->WorldToLog(point, sheet);
    return controlcore::HeldInReach(point);
}

CLatLong WindowToLatLong(POINT point, const CKivProjection* projection, const CMapCoord* mapper)
{
    if (!projection || !mapper)
        return CLatLong();
    CDblPoint sheet;
    mapper->LogToWorld(sheet, point);
    CDblPoint plane;
    mapper->PlaneToWorld(plane, sheet);
    return Folded(projection->PlaneToLatLong(plane));
}

POINT ClampToDrawable(POINT point)
{
    // 40000 becomes 32767 and -40000 becomes -32768.
    const auto clamp = [](LONG value) { return value < -32767 ? -32768 : std::min<LONG>(value, 32767); };
    return POINT{clamp(point.x), clamp(point.y)};
}

POINT CMapGraphic::GetWindowPoint(const CKivProjection* projection, const CMapCoord* mapper) const
{
    return LatLongToWindow(GetPosition(), projection, mapper);
}

BOOL CMapGraphic::HitTest(POINT point, CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper, int)
{
    return HitTestPointDC(point, pDC, projection, mapper);
}

} // namespace vstrnct2
