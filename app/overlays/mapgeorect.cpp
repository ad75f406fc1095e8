/*
 * Keeps a circle as bounding corners in milliseconds of arc and turns them into window pixels
 * whenever it is drawn, invalidated or hit. SetCircle finds the corners and passes them to
 * SetCorners, which fills the integer bounds and the degree copies together. Draw and Invalidate
 * share WindowRect with its range hold and pixel cap, while the anchors and the exact hit test
 * start from the points as the map gives them.
 */
#include "mapgeorect.h"

#include "overlayobjects.h"

#include "app/map/kivmap.h"
#include "foundation/arcmsec.h"
#include "platform/gdi/clippedfigures.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobject.h"
#include "platform/gdi/windowreach.h"

#include <algorithm>
#include <cstdlib>

void CMapGeoRect::SetCircle(const CLatLong& centre, double dRadius)
{
    // One coordinate of each result is used: the latitude of the north and south points, the
    // longitude of the east and west ones.
    const CLatLong north = COverlayPoint::Convert(centre, 0, dRadius);
    const CLatLong south = COverlayPoint::Convert(centre, 1, dRadius);
    const CLatLong east = COverlayPoint::Convert(centre, 2, dRadius);
    const CLatLong west = COverlayPoint::Convert(centre, 3, dRadius);
    SetCorners(CLatLong(north.latitude, west.longitude), CLatLong(south.latitude, east.longitude));
    // SetCorners leaves centre and radius alone, so after a direct call to it GetCenter still
    // returns the earlier circle's values.
    m_centre = centre;
    m_dRadius = dRadius;
}

void CMapGeoRect::SetCorners(const CLatLong& first, const CLatLong& second)
{
    LONG latitude1 = 0, longitude1 = 0, latitude2 = 0, longitude2 = 0;
    LatLongToMsec(first, &latitude1, &longitude1);
    LatLongToMsec(second, &latitude2, &longitude2);
    m_nSouth = std::min(latitude1, latitude2);
    m_nNorth = std::max(latitude1, latitude2);
    m_nWest = std::min(longitude1, longitude2);
    m_nEast = std::max(longitude1, longitude2);
    // The degree corners are rebuilt from the whole milliseconds, so GetCorners returns rounded,
    // sorted values and not the ones passed in.
    m_southWest = MsecToLatLong(m_nSouth, m_nWest);
    m_northEast = MsecToLatLong(m_nNorth, m_nEast);
}

void CMapGeoRect::GetCenter(CLatLong& centre, double& dRadius) const
{
    centre = m_centre;
    dRadius = m_dRadius;
}

void CMapGeoRect::GetCorners(CLatLong& southWest, CLatLong& northEast) const
{
    southWest = m_southWest;
    northEast = m_northEast;
}

int CMapGeoRect::SetVisible(int bVisible)
{
    const int old = m_bVisible;
    m_bVisible = bVisible;
    return old;
}

void CMapGeoRect::Clear()
{
    m_centre = CLatLong();
    m_southWest = CLatLong();
    m_northEast = CLatLong();
}

CRect CMapGeoRect::WindowRect(const CKivMap* pMap) const
{
    LONG x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    pMap->GetLogPoint(m_nSouth, m_nWest, &x1, &y1);
    pMap->GetLogPoint(m_nNorth, m_nEast, &x2, &y2);
    CRect rect(HeldInReach(POINT{x1, y1}), HeldInReach(POINT{x2, y2}));
    // The south-west point comes first, and with north up its y is the larger. The width, height
    // and intersection taken later need the edges in order.
    rect.NormalizeRect();
    // A script may cap the radius at any number it can write: twice the
    // cap is taken in 64 bits.
    const LONGLONG diameter = 2 * LONGLONG{m_nPixelRadiusCap};
    // A cap of 50 gives a diameter of 100: a rectangle of 300 by 260 loses 100 and 80 on each side
    // and ends as 100 by 100.
    if (diameter > 0) {
        const int dx = rect.Width() > diameter ? static_cast<int>((rect.Width() - diameter) / 2) : 0;
        const int dy = rect.Height() > diameter ? static_cast<int>((rect.Height() - diameter) / 2) : 0;
        // Both sides must exceed the diameter by at least two pixels, otherwise the rectangle
        // stays whole.
        if (dx != 0 && dy != 0)
            rect.DeflateRect(dx, dy);
    }
    return rect;
}

void CMapGeoRect::GetAnchorPosition(int which, CLatLong& position, CKivMap* pMap) const
{
    LONG x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    pMap->GetLogPoint(m_nSouth, m_nWest, &x1, &y1);
    pMap->GetLogPoint(m_nNorth, m_nEast, &x2, &y2);
    CRect rect(x1, y1, x2, y2);
    rect.NormalizeRect();
    const CPoint centre = rect.CenterPoint();
    // Starts at the centre and moves one coordinate to an edge, so an unknown number gives the
    // centre itself.
    CPoint point = centre;
    switch (which) {
    case 1: point.y = rect.top; break;
    case 2: point.x = rect.right; break;
    case 3: point.y = rect.bottom; break;
    case 4: point.x = rect.left; break;
    default: break;
    }
    LONG latitude = 0, longitude = 0;
    pMap->GetLatLongPoint(point.x, point.y, &latitude, &longitude);
    position = MsecToLatLong(latitude, longitude);
}

void CMapGeoRect::Draw(CDC* pDC, CKivMap* pMap)
{
    if (!m_bVisible)
        return;
    const CRect rect = WindowRect(pMap);
    CRect client, common;
    pMap->GetClientRect(&client);
    // An empty rectangle never intersects, so a circle shrunk to no width or height on the map is
    // left out as well.
    if (!common.IntersectRect(rect, client))
        return;
    CPen pen(m_bHighlighted ? PS_SOLID : m_nPenStyle, m_nLineWidth, m_bHighlighted ? m_crHighlight : m_crLine);
    CBrush brush;
    if (m_bHatch)
        brush.CreateHatchBrush(m_nHatchStyle, m_crHatch);
    else
        brush.CreateSolidBrush(m_crFill);
    CPen* const oldPen = pDC->SelectObject(&pen);
    CBrush* const oldBrush = pDC->SelectObject(&brush);
    // Hatch patterns repeat every 8 pixels. Taking the origin from the rectangle's corner, 5 for a
    // left edge of 21, makes the pattern travel with the circle when the map moves.
    const CPoint oldOrigin = pDC->SetBrushOrg(rect.left % 8, rect.top % 8);
    const COLORREF oldBack = pDC->SetBkColor(m_crFill);
    // OPAQUE paints the gaps of the hatch, and of a broken pen line, in the background colour set
    // above; TRANSPARENT leaves the map visible there. A solid brush covers the inside either way.
    const int oldMode = pDC->SetBkMode(m_bFill ? OPAQUE : TRANSPARENT);
    const int oldMix = pDC->SetROP2(R2_COPYPEN);
    clippedfigures::Ellipse(*pDC, rect);
    pDC->SetROP2(oldMix);
    pDC->SetBkMode(oldMode);
    pDC->SetBkColor(oldBack);
    pDC->SetBrushOrg(oldOrigin.x, oldOrigin.y);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

void CMapGeoRect::Invalidate(CWnd* pWnd, CKivMap* pMap)
{
    const CRect rect = WindowRect(pMap);
    pWnd->InvalidateRect(&rect, FALSE);
}

BOOL CMapGeoRect::HitTestExact(CPoint point, int, CKivMap* pMap, int nTolerance)
{
    LONG x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    pMap->GetLogPoint(m_nSouth, m_nWest, &x1, &y1);
    pMap->GetLogPoint(m_nNorth, m_nEast, &x2, &y2);
    // Window points of far corners fill 32 bits: their differences squared
    // overflow 64, so the squares are taken in 128.
    __extension__ typedef __int128 Wide;
    Wide radius = std::llabs(std::min<LONGLONG>(LONGLONG{x2} - x1, LONGLONG{y2} - y1)) / 2;
    // The cap comes before the tolerance: a cap of 50 with a tolerance of 3 accepts points up to
    // 53 pixels away.
    if (m_nPixelRadiusCap > 0 && radius > m_nPixelRadiusCap)
        radius = m_nPixelRadiusCap;
    radius += nTolerance;
    const Wide dx = point.x - (LONGLONG{x1} + x2) / 2;
    const Wide dy = point.y - (LONGLONG{y1} + y2) / 2;
    // Comparing squares needs no root, and the border counts as inside: offsets of 30 and 40 give
    // 2500, a hit for a radius of 50.
    return dx * dx + dy * dy <= radius * radius;
}
