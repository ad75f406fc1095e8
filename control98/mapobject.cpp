#include "mapobject.h"

#include "mapcoord.h"

#include "foundation/projection.h"

#include "platform/gdi/dc.h"
#include "platform/win/wnd.h"

namespace control98 {

BOOL CMapObject::HitTest(POINT point, CWnd* pWnd, const CKivProjection* projection, const CMapCoord* mapper)
{
    if (!pWnd)
        return FALSE;
    CDC* const pDC = pWnd->GetDC();
    const BOOL hit = HitTestDC(point, pDC, projection, mapper);
    pWnd->ReleaseDC(pDC);
    return hit;
}

BOOL CMapObject::HitTestRect(const RECT* rect, CWnd* pWnd, const CKivProjection* projection,
                             const CMapCoord* mapper)
{
    if (!pWnd || !rect)
        return FALSE;
    CDC* const pDC = pWnd->GetDC();
    const BOOL hit = HitTestRectDC(rect, pDC, projection, mapper);
    pWnd->ReleaseDC(pDC);
    return hit;
}

POINT LatLongToLogical(const CLatLong& position, const CKivProjection* projection, const CMapCoord* mapper)
{
    POINT point{0, 0};
    if (!projection || !mapper)
        return point;
    CDblPoint sheet;
    mapper->WorldToPlane(&sheet, projection->LatLongToPlane(position));
    mapper->WorldToLog(&point, sheet);
    return point;
}

CLatLong LogicalToLatLong(POINT point, const CKivProjection* projection, const CMapCoord* mapper)
{
    if (!projection || !mapper)
        return CLatLong();
    CDblPoint sheet;
    mapper->LogToWorld(&sheet, point);
    CDblPoint world;
    mapper->PlaneToWorld(&world, sheet);
    return projection->PlaneToLatLong(world);
}

} // namespace control98
