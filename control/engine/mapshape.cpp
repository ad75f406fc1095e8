#include "mapshape.h"

#include "controlcore/labeldrawing.h"

#include "platform/gdi/dc.h"
#include "platform/win/wnd.h"

namespace vstrnct2 {

namespace {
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
        label.x += GetAlignment() == 0 ? -controlcore::kPointerLength : controlcore::kPointerLength;
    return label;
}

void CMapShape::DrawFrame(CDC* pDC, POINT label)
{
    if (!ShowsText())
        return;
    const CRect box = GetBounds(pDC, label, 5, 3);
    controlcore::DrawLabelBox(pDC, box, m_nFrameKind, m_bFilled != FALSE, m_crFrame, IsSelected(), ShadowOffset());
}

void CMapShape::Draw(CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper)
{
    if (!pDC)
        return;
    const POINT point = GetWindowPoint(projection, mapper);
    const POINT label = GetLabelPoint(projection, mapper);
    if (ShowsText()) {
        if (IsDisplaced())
            controlcore::DrawLeader(pDC, point, label);
        else if (DrawsPointer())
            controlcore::DrawPointer(pDC, point, GetAlignment() == 0, m_crPointer);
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
        const CRect area =
            controlcore::BoxedLabelArea(text, !IsDisplaced() && m_bPointer, point, label, ShadowOffset());
        pWnd->InvalidateRect(&area, FALSE);
        if (IsDisplaced()) {
            const CRect leader = controlcore::LeaderRect(point, label);
            pWnd->InvalidateRect(&leader, FALSE);
        }
    }
    if (GetIconMark())
        GetIconMark()->Invalidate(pWnd, projection, mapper);
}

} // namespace vstrnct2
