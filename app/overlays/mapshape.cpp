#include "mapshape.h"

#include "app/map/kivmap.h"
#include "foundation/arcmsec.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobject.h"
#include "platform/gdi/rgn.h"

namespace {

constexpr int kMarginX = 5;
constexpr int kMarginY = 3;
constexpr COLORREF kFrameColor = 0xFF0000;
constexpr COLORREF kBoxColor = 0xC0C0C0;

} // namespace

CMapShape::CMapShape(const CLatLong& position, const CString& text, int bPointer)
    : m_position(position), m_strText(text), m_bPointer(bPointer), m_labelPosition(position)
{
}

void CMapShape::SetLabelPosition(int bApart, const CLatLong& position)
{
    m_bLabelApart = bApart;
    m_labelPosition = bApart ? position : m_position;
}

void CMapShape::GetWindowPoint(CPoint& point, CKivMap* pMap) const
{
    LONG latitude = 0, longitude = 0, x = 0, y = 0;
    LatLongToMsec(m_bLabelApart ? m_labelPosition : m_position, &latitude, &longitude);
    if (pMap && pMap->GetLogPoint(latitude, longitude, &x, &y))
        point = CPoint(x, y);
}

void CMapShape::GetBoundsAt(CRect& rect, CDC* pDC, CPoint anchor, int nMarginX, int nMarginY)
{
    rect.SetRectEmpty();
    if (m_strText.IsEmpty())
        return;
    const CSize extent = pDC->GetTextExtent(m_strText);
    const int width = extent.cx + 2 * nMarginX;
    const int half = (extent.cy + 2 * nMarginY) / 2;
    const int left = m_nPlacement == 0 ? anchor.x - width : m_nPlacement == 1 ? anchor.x : anchor.x - width / 2;
    rect.SetRect(left, anchor.y - half, left + width, anchor.y + half);
}

void CMapShape::GetRegionAt(CDC* pDC, CPoint anchor, CRgn& region)
{
    CRect rect;
    GetBoundsAt(rect, pDC, anchor, kMarginX, kMarginY);
    if (!rect.IsRectEmpty())
        region.CreateRectRgnIndirect(&rect);
}

void CMapShape::DrawAt(CDC* pDC, CPoint anchor)
{
    CRect box;
    GetBoundsAt(box, pDC, anchor, kMarginX, kMarginY);
    if (box.IsRectEmpty())
        return;
    CPen frame(PS_SOLID, 2, kFrameColor);
    CBrush fill(kBoxColor);
    CPen* oldPen = pDC->SelectObject(&frame);
    CBrush* oldBrush = pDC->SelectObject(&fill);
    pDC->Rectangle(&box);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(m_strText, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SetBkMode(oldMode);
}
