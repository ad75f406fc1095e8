/*
 * Places a rectangle of fixed pixel size around a geographic centre, draws it and tests positions
 * against it. Drawing and hit testing convert the centre through the map again, so the frame
 * follows a moved or zoomed map while its pixel size stays as last set. The drag frame reuses the
 * base drawing by lending it another centre. An inverted drawing is removed only by repeating it
 * with the same centre, size and map view.
 */
#include "locatorframe.h"

#include "app/map/kivmap.h"
#include "foundation/arcmsec.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobject.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Each edge is held by itself: edges at 100000 and 100200 both become 32767, so a frame far
// outside shrinks to nothing at the limit.
LONG HeldIn16Bits(LONG value) { return std::clamp<LONG>(value, -32768, 32767); }

} // namespace

CLocatorFrame::CLocatorFrame(CKivMap* pMap, const CLatLong& centre, CSize size, int bVisible)
{
    Set(pMap, centre, size, bVisible);
}

void CLocatorFrame::Set(CKivMap* pMap, const CLatLong& centre, CSize size, int bVisible)
{
    // A caller that wants inversion has to set the flag after this call.
    m_bInvert = 0;
    m_pMap = pMap;
    m_centre = centre;
    m_size = size;
    m_bVisible = bVisible;
}

void CLocatorFrame::Set(CKivMap* pMap, const CLatLong& corner1, const CLatLong& corner2, int bVisible)
{
    LONG latitude1 = 0, longitude1 = 0, latitude2 = 0, longitude2 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    LatLongToMsec(corner1, &latitude1, &longitude1);
    LatLongToMsec(corner2, &latitude2, &longitude2);
    // Without a map the points stay 0, so the size is 0 by 0 while the centre is still worked out.
    if (pMap) {
        pMap->GetLogPoint(latitude1, longitude1, &x1, &y1);
        pMap->GetLogPoint(latitude2, longitude2, &x2, &y2);
    }
    // Halfway between the corners as the map takes them, across the 180th
    // meridian the short way.
    const CLatLong centre(MsecToDegrees(latitude1) / 2 + MsecToDegrees(latitude2) / 2,
                          MsecToDegrees(longitude1) / 2 + MsecToDegrees(longitude2) / 2);
    Set(pMap, centre, CSize(std::labs(x2 - x1), std::labs(y2 - y1)), bVisible);
}

int CLocatorFrame::SetInvert(int bInvert)
{
    const int old = m_bInvert;
    m_bInvert = bInvert;
    return old;
}

void CLocatorFrame::Draw(CDC* pDC)
{
    if (!m_pMap || !m_bVisible)
        return;
    LONG x = 0, y = 0;
    m_pMap->GetLogPoint(DegreesToMsec(m_centre.latitude), DegreesToMsec(m_centre.longitude), &x, &y);
    CRect rect(x, y, x + m_size.cx, y + m_size.cy);
    // Halves are whole pixels: a width of 101 around x 200 runs from 150 to 251.
    rect.OffsetRect(-(m_size.cx / 2), -(m_size.cy / 2));
    rect = CRect(HeldIn16Bits(rect.left), HeldIn16Bits(rect.top), HeldIn16Bits(rect.right),
                 HeldIn16Bits(rect.bottom));
    CPen pen(PS_SOLID, m_bInvert ? 4 : 3, 0x0000FF);
    CPen* const oldPen = pDC->SelectObject(&pen);
    CGdiObject* const oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    const int oldMode = pDC->SetROP2(m_bInvert > 0 ? R2_NOT : R2_COPYPEN);
    pDC->Rectangle(&rect);
    pDC->SetROP2(oldMode);
    // The old pen goes back before the local one is destroyed, because GDI does not delete a pen
    // that is still selected.
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

BOOL CLocatorFrame::HitTest(const CLatLong& position) const
{
    if (!m_pMap)
        return FALSE;
    LONG latitude = 0, longitude = 0;
    double px = 0, py = 0, qx = 0, qy = 0;
    LatLongToMsec(position, &latitude, &longitude);
    m_pMap->LatLongToMeter(latitude, longitude, &px, &py);
    LatLongToMsec(m_centre, &latitude, &longitude);
    m_pMap->LatLongToMeter(latitude, longitude, &qx, &qy);
    LONG x = 0, y = 0;
    // The size is known only in pixels, so the frame is laid out in the window and its corners are
    // then taken back to metres.
    m_pMap->MeterToLog(qx, qy, &x, &y);
    CRect rect(x, y, x + m_size.cx, y + m_size.cy);
    rect.OffsetRect(-(m_size.cx / 2), -(m_size.cy / 2));
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    m_pMap->LogToMeter(rect.left, rect.top, &x1, &y1);
    m_pMap->LogToMeter(rect.right, rect.bottom, &x2, &y2);
    // Sorting each pair of corners makes the test independent of which way the two axes run.
    return std::min(x1, x2) <= px && px <= std::max(x1, x2) && std::min(y1, y2) <= py && py <= std::max(y1, y2);
}

int CLocatorFrame::MoveCenterTo(const CLatLong& position)
{
    if (!HitTest(position))
        return 0;
    m_centre = position;
    return 1;
}

CLocatorDragFrame::CLocatorDragFrame(CKivMap* pMap, const CLatLong& centre, CSize size, int bVisible,
                                     const CLatLong& endPoint)
    : CLocatorFrame(pMap, centre, size, bVisible), m_endPoint(endPoint)
{
    m_bInvert = 1;
}

void CLocatorDragFrame::Draw(CDC* pDC)
{
    CLocatorFrame::Draw(pDC);
    if (m_bFirstDrawing) {
        m_bFirstDrawing = 0;
        return;
    }
    // The base drawing reads m_centre. The real centre must come back afterwards, or the next
    // drawing would invert the wrong place instead of removing the frame.
    const CLatLong centre = m_centre;
    m_centre = m_endPoint;
    CLocatorFrame::Draw(pDC);
    m_centre = centre;
}
