#include "mapobject.h"

#include "mapcoord.h"

#include "foundation/projection.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/rgn.h"
#include "platform/win/wnd.h"

#include <algorithm>

namespace vstrnct2 {

BOOL CMapObject::HitTest(POINT, CDC*, const CKivProjection*, const CMapCoord*, int) { return FALSE; }

double FoldLongitude(double longitude)
{
    if (longitude > 180.0)
        return longitude - 360.0;
    if (longitude < -180.0)
        return longitude + 360.0;
    return longitude;
}

CLatLong Folded(const CLatLong& position) { return CLatLong(position.latitude, FoldLongitude(position.longitude)); }

POINT LatLongToWindow(const CLatLong& position, const CKivProjection* projection, const CMapCoord* mapper)
{
    POINT point{0, 0};
    if (!projection || !mapper)
        return point;
    CDblPoint sheet;
    mapper->WorldToPlane(sheet, projection->LatLongToPlane(position));
    mapper->WorldToLog(point, sheet);
    return point;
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
    const auto clamp = [](LONG value) { return value < -32767 ? -32768 : std::min<LONG>(value, 32767); };
    return POINT{clamp(point.x), clamp(point.y)};
}

POINT CMapGraphic::GetWindowPoint(const CKivProjection* projection, const CMapCoord* mapper) const
{
    return LatLongToWindow(GetPosition(), projection, mapper);
}

void CMapGraphic::Draw(CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper)
{
    if (pDC)
        DrawAt(pDC, GetWindowPoint(projection, mapper));
}

void CMapGraphic::Invalidate(CWnd* pWnd, const CKivProjection* projection, const CMapCoord* mapper)
{
    if (!pWnd)
        return;
    CRgn region;
    CDC* const pDC = pWnd->GetDC();
    GetRegion(pDC, GetWindowPoint(projection, mapper), &region);
    pWnd->ReleaseDC(pDC);
    if (region.IsCreated())
        pWnd->InvalidateRgn(&region, FALSE);
}

BOOL CMapGraphic::HitTestPointDC(POINT point, CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper)
{
    return GetBounds(pDC, GetWindowPoint(projection, mapper), 0, 0).PtInRect(point);
}

BOOL CMapGraphic::HitTestRectDC(const RECT* rect, CDC* pDC, const CKivProjection* projection,
                                const CMapCoord* mapper)
{
    CRect common;
    return rect && common.IntersectRect(GetBounds(pDC, GetWindowPoint(projection, mapper), 0, 0), *rect);
}

BOOL CMapGraphic::HitTest(POINT point, CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper, int)
{
    return HitTestPointDC(point, pDC, projection, mapper);
}

} // namespace vstrnct2
