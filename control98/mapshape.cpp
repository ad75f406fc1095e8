#include "mapshape.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobject.h"
#include "platform/win/wnd.h"

namespace control98 {

namespace {
constexpr int kPointerLength = 12;
constexpr int kShadowOffset = 4;
constexpr COLORREF kSelectedTextColor = RGB(0xBF, 0xBF, 0xBF);
} // namespace

CMapShape::CMapShape(const CLatLong& position, const CString& title, int pointer, const HICON* icon,
                     const SIZE* iconSize)
    : CMapMark(position, title, icon, iconSize), m_nPointer(pointer)
{
}

bool CMapShape::DrawsPointer() const { return !GetLeader(nullptr) && !GetIcon() && m_nPointer != 0; }

CPoint CMapShape::ShadowOffset() const { return CPoint(GetPlacement() == 0 ? -kShadowOffset : kShadowOffset, kShadowOffset); }

COLORREF CMapShape::GetDrawnTextColor() const { return IsSelected() ? kSelectedTextColor : GetTextColor(); }

void CMapShape::GetLabelPoint(POINT* out, const CKivProjection* projection, const CMapCoord* mapper) const
{
    CMapMark::GetLabelPoint(out, projection, mapper);
    if (out && DrawsPointer())
        out->x += GetPlacement() == 0 ? -kPointerLength : kPointerLength;
}

void CMapShape::DrawPointer(CDC* pDC, POINT at) const
{
    const int dx = GetPlacement() == 0 ? -kPointerLength : kPointerLength;
    const POINT triangle[] = {at, {at.x + dx, at.y + kPointerLength}, {at.x + dx, at.y - kPointerLength}, at};
    CBrush brush(m_crPointer);
    CGdiObject* const oldPen = pDC->SelectStockObject(NULL_PEN);
    CBrush* const oldBrush = pDC->SelectObject(&brush);
    pDC->Polygon(triangle, 4);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

void CMapShape::DrawBox(CDC* pDC, POINT label)
{
    if (!ShowsText())
        return;
    CRect box;
    GetBounds(&box, pDC, label, 5, 3);
    CGdiObject* const fill = GetStockObject(IsSelected() ? DKGRAY_BRUSH : LTGRAY_BRUSH);
    CGdiObject* const oldPen = pDC->SelectStockObject(NULL_PEN);
    CGdiObject* const oldBrush = pDC->SelectObject(fill);
    CPen frame(PS_SOLID, m_nBoxStyle == 2 ? 3 : 2, m_crFrame);
    switch (m_nBoxStyle) {
    case 0:
        if (m_bFill)
            pDC->Rectangle(&box);
        break;
    case 1:
        if (m_bFill) {
            CRect shadow = box;
            shadow.OffsetRect(ShadowOffset());
            pDC->SelectStockObject(BLACK_BRUSH);
            pDC->Rectangle(&shadow);
            pDC->SelectObject(fill);
        } else {
            pDC->SelectStockObject(HOLLOW_BRUSH);
        }
        pDC->SelectObject(&frame);
        pDC->Rectangle(&box);
        break;
    case 2:
        if (m_bFill)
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
    POINT logical;
    GetLogicalPoint(&logical, projection, mapper);
    POINT label;
    GetLabelPoint(&label, projection, mapper);
    if (ShowsText()) {
        if (GetLeader(nullptr))
            DrawLeader(pDC, logical, label);
        else if (DrawsPointer())
            DrawPointer(pDC, logical);
    }
    if (GetIcon())
        GetIcon()->Draw(pDC, projection, mapper);
    DrawBox(pDC, label);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    DrawAt(pDC, label);
    pDC->SetBkMode(oldMode);
}

void CMapShape::Invalidate(CWnd* pWnd, const CKivProjection* projection, const CMapCoord* mapper)
{
    if (!pWnd)
        return;
    if (ShowsText()) {
        POINT logical;
        GetLogicalPoint(&logical, projection, mapper);
        POINT label;
        GetLabelPoint(&label, projection, mapper);
        CRect text;
        CDC* const pDC = pWnd->GetDC();
        GetBounds(&text, pDC, label, 8, 5);
        pWnd->ReleaseDC(pDC);
        CRect area = text;
        if (!GetLeader(nullptr) && m_nPointer != 0) {
            CRect atAnchor = text;
            atAnchor.OffsetRect(logical.x - label.x, logical.y - label.y);
            area.UnionRect(area, atAnchor);
        }
        CRect shadow = text;
        shadow.OffsetRect(ShadowOffset());
        area.UnionRect(area, shadow);
        area.InflateRect(1, 1);
        pWnd->InvalidateRect(&area, FALSE);
        if (GetLeader(nullptr)) {
            const CRect leader = LeaderRect(logical, label);
            pWnd->InvalidateRect(&leader, FALSE);
        }
    }
    if (GetIcon())
        GetIcon()->Invalidate(pWnd, projection, mapper);
}

} // namespace control98
