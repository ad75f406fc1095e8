/*
 * Gives map graphics their shared drawing, invalidating and coarse hit testing around one anchor
 * point. CMapGraphic gets the anchor from GetWindowPoint and hands it to the virtual DrawAt,
 * GetRegionAt or GetBoundsAt, so a derived class can supply just its shape. The InWindow tests
 * wrap the plain ones in a context borrowed from the window.
 */
#include "mapobject.h"

#include "app/map/kivmap.h"
#include "foundation/arcmsec.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/rgn.h"
#include "platform/gdi/windowreach.h"
#include "platform/win/wnd.h"

CPoint FigureWindowPoint(const CKivMap* pMap, const CLatLong& position)
{
    LONG latitude = 0, longitude = 0, x = 0, y = 0;
    LatLongToMsec(position, &latitude, &longitude);
    pMap->GetLogPoint(latitude, longitude, &x, &y);
    return HeldInReach(POINT{x, y});
}

BOOL CMapObject::HitTestInWindow(CPoint point, CWnd* pWnd, CKivMap* pMap)
{
    CDC* pDC = pWnd->GetDC();
    const BOOL hit = HitTest(point, pDC, pMap);
    // The result waits in a local so that the context goes back to the window before returning.
    pWnd->ReleaseDC(pDC);
    return hit;
}

BOOL CMapObject::HitTestRectInWindow(const CRect& rect, CWnd* pWnd, CKivMap* pMap)
{
    CDC* pDC = pWnd->GetDC();
    const BOOL hit = HitTestRect(rect, pDC, pMap);
    pWnd->ReleaseDC(pDC);
    return hit;
}

BOOL CMapObject::HitTestExact(CPoint, int, CKivMap*, int) { return TRUE; }

CMapGraphic& CMapGraphic::operator=(const CMapGraphic& other)
{
    // The flag and the direction are read through virtual getters, so a class that overrides them
    // is copied by what it reports.
    m_bHighlighted = other.IsHighlighted();
    m_dDirection = *other.GetDirection();
    m_crColor = other.m_crColor;
    return *this;
}

void CMapGraphic::Draw(CDC* pDC, CKivMap* pMap)
{
    CPoint anchor;
    GetWindowPoint(anchor, pMap);
    DrawAt(pDC, anchor);
}

void CMapGraphic::Invalidate(CWnd* pWnd, CKivMap* pMap)
{
    CDC* pDC = pWnd->GetDC();
    CPoint anchor;
    GetWindowPoint(anchor, pMap);
    CRgn region;
    GetRegionAt(pDC, anchor, region);
    pWnd->InvalidateRgn(&region, FALSE);
    pWnd->ReleaseDC(pDC);
}

BOOL CMapGraphic::HitTest(CPoint point, CDC* pDC, CKivMap* pMap)
{
    CPoint anchor;
    GetWindowPoint(anchor, pMap);
    CRect bounds;
    GetBoundsAt(bounds, pDC, anchor, 0, 0);
    return bounds.PtInRect(point);
}

BOOL CMapGraphic::HitTestRect(const CRect& rect, CDC* pDC, CKivMap* pMap)
{
    CPoint anchor;
    GetWindowPoint(anchor, pMap);
    CRect bounds;
    GetBoundsAt(bounds, pDC, anchor, 0, 0);
    CRect common;
    return common.IntersectRect(bounds, rect);
}

void CMapGraphic::GetWindowPoint(CPoint& point, CKivMap* pMap) const
{
    const CLatLong position = GetPosition();
    LONG x = 0, y = 0;
    // A latitude of 35.5 degrees goes to the map control as 35.5 x 3,600,000 = 127,800,000
    // milliseconds of arc.
    pMap->GetLogPoint(DegreesToMsec(position.latitude), DegreesToMsec(position.longitude), &x, &y);
    point = CPoint(x, y);
}
