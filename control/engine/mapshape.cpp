#include "mapshape.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobject.h"
#include "platform/win/wnd.h"

namespace vstrnct2 {

namespace {
constexpr int kPointerLength = 12;
constexpr int kShadowOffset = 4;
constexpr COLORREF kSelectedTextColor = RGB(0xBF, 0xBF, 0xBF);
} // namespace

CMapShape::CMapShape(const CLatLong& position, const CString& text, BOOL pointer, const CIconRecord* icon)
    : CMapMark(position, text, icon), m_bPointer(pointer)
{
}

bool CMapShape::DrawsPointer() const { return !IsDisplaced() && !GetIconMark() && m_bPointer; }

CPoint CMapShape::ShadowOffset() const
{
    return CPoint(GetAlignment() == 0 ? -kShadowOffset : kShadowOffset, kShadowOffset);
}

COLORREF CMapShape::GetDrawnTextColor() const { return IsSelected() ? kSelectedTextColor : GetTextColor(); }

POINT CMapShape::GetLabelPoint(const CKivProjection* projection, const CMapCoord* mapper) const
{
    POINT label = CMapMark::GetLabelPoint(projection, mapper);
    if (DrawsPointer())
        label.x += GetAlignment() == 0 ? -kPointerLength : kPointerLength;
    return label;
}

void CMapShape::DrawPointer(CDC* pDC, POINT at) const
{
    const int dx = GetAlignment() == 0 ? -kPointerLength : kPointerLength;
    const POINT triangle[] = {at, {at.x + dx, at.y + kPointerLength}, {at.x + dx, at.y - kPointerLength}, at};
    CBrush brush(m_crPointer);
    CGdiObject* const oldPen = pDC->SelectStockObject(NULL_PEN);
    CBrush* const oldBrush = pDC->SelectObject(&brush);
    pDC->Polygon(triangle, 4);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

void CMapShape::DrawFrame(CDC* pDC, POINT label)
{
    if (!ShowsText())
        return;
    CRect box = GetBounds(pDC, label, 5, 3);
    CGdiObject* const fill = GetStockObject(IsSelected() ? DKGRAY_BRUSH : LTGRAY_BRUSH);
    CGdiObject* const oldPen = pDC->SelectStockObject(NULL_PEN);
    CGdiObject* const oldBrush = pDC->SelectObject(fill);
    CPen frame(PS_SOLID, m_nFrameKind == 2 ? 3 : 2, m_crFrame);
    switch (m_nFrameKind) {
    case 0:
        if (m_bFilled)
            pDC->Rectangle(&box);
        break;
    case 1:
        if (m_bFilled) {
            CRect shadow = box;
            shadow.OffsetRect(ShadowOffset());
            pDC->SelectStockObject(BLACK_BRUSH);
            pDC->Rectangle(&shadow);
            pDC->SelectObject(fill);
        } else {
            pDC->SelectStockObject(NULL_BRUSH);
        }
        pDC->SelectObject(&frame);
        pDC->Rectangle(&box);
        break;
    case 2:
        if (m_bFilled)
            pDC->Rectangle(&box);
        pDC->SelectObject(&frame);
        pDC->MoveTo(box.left, box.bottom);
        pDC->LineTo(box.right, box.bottom);
        break;
    default: break;
    }
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

void CMapShape::Draw(CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper)
{
    if (!pDC)
        return;
    const POINT point = GetWindowPoint(projection, mapper);
    const POINT label = GetLabelPoint(projection, mapper);
    if (ShowsText()) {
        if (IsDisplaced())
            DrawLeader(pDC, point, label);
        else if (DrawsPointer())
            DrawPointer(pDC, point);
    }
    if (GetIconMark())
        GetIconMark()->Draw(pDC, projection, mapper);
    DrawFrame(pDC, label);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    DrawAt(pDC, label);
    pDC->SetBkMode(oldMode);
}

void CMapShape::Invalidate(CWnd* pWnd, const CKivProjection* projection, const CMapCoord* mapper)
{
    if (!pWnd)
        return;
    if (ShowsText()) {
        const POINT point = GetWindowPoint(projection, mapper);
        const POINT label = GetLabelPoint(projection, mapper);
        CDC* const pDC = pWnd->GetDC();
        const CRect text = GetBounds(pDC, label, 8, 5);
        pWnd->ReleaseDC(pDC);
        CRect area = text;
        if (!IsDisplaced() && m_bPointer) {
            CRect atPoint = text;
            atPoint.OffsetRect(point.x - label.x, point.y - label.y);
            area.UnionRect(area, atPoint);
        }
        CRect shadow = text;
        shadow.OffsetRect(ShadowOffset());
        area.UnionRect(area, shadow);
        area.InflateRect(1, 1);
        pWnd->InvalidateRect(&area, FALSE);
        if (IsDisplaced()) {
            const CRect leader = LeaderRect(point, label);
            pWnd->InvalidateRect(&leader, FALSE);
        }
    }
    if (GetIconMark())
        GetIconMark()->Invalidate(pWnd, projection, mapper);
}

} // namespace vstrnct2
