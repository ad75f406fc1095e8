#include "mapgraphic.h"

#include "platform/gdi/rgn.h"
#include "platform/win/wnd.h"

namespace control98 {

void CMapGraphic::GetLogicalPoint(POINT* out, const CKivProjection* projection, const CMapCoord* mapper) const
{
    if (out)
        *out = LatLongToLogical(GetPosition(), projection, mapper);
}

void CMapGraphic::Draw(CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper)
{
    POINT anchor;
    GetLogicalPoint(&anchor, projection, mapper);
    DrawAt(pDC, anchor);
}

void CMapGraphic::Invalidate(CWnd* pWnd, const CKivProjection* projection, const CMapCoord* mapper)
{
    if (!pWnd)
        return;
    POINT anchor;
    GetLogicalPoint(&anchor, projection, mapper);
    CDC* const pDC = pWnd->GetDC();
    CRgn region;
    GetRegion(pDC, anchor, &region);
    pWnd->ReleaseDC(pDC);
    if (region.IsCreated())
        pWnd->InvalidateRgn(&region, FALSE);
}

BOOL CMapGraphic::HitTestPointDC(POINT point, CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper)
{
    POINT anchor;
    GetLogicalPoint(&anchor, projection, mapper);
    CRect bounds;
    GetBounds(&bounds, pDC, anchor, 0, 0);
    return bounds.PtInRect(point) ? TRUE : FALSE;
}

BOOL CMapGraphic::HitTestRectDC(const RECT* rect, CDC* pDC, const CKivProjection* projection,
                                const CMapCoord* mapper)
{
    if (!rect)
        return FALSE;
    POINT anchor;
    GetLogicalPoint(&anchor, projection, mapper);
    CRect bounds;
    GetBounds(&bounds, pDC, anchor, 0, 0);
    CRect common;
    return common.IntersectRect(bounds, *rect) ? TRUE : FALSE;
}

BOOL CMapGraphic::HitTestLine(POINT point, CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper,
                              int)
{
    return HitTestPointDC(point, pDC, projection, mapper);
}

} // namespace control98
