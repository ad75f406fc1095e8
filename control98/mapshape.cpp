#include "mapshape.h"

#include "controlcore/labeldrawing.h"

#include "platform/gdi/dc.h"
#include "platform/win/wnd.h"

namespace control98 {

namespace {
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
        out->x += GetPlacement() == 0 ? -controlcore::kPointerLength : controlcore::kPointerLength;
}

void CMapShape::DrawBox(CDC* pDC, POINT label)
{
    if (!ShowsText())
        return;
    CRect box;
    GetBounds(&box, pDC, label, 5, 3);
    controlcore::DrawLabelBox(pDC, box, m_nBoxStyle, m_bFill != FALSE, m_crFrame, IsSelected(), ShadowOffset());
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
            controlcore::DrawLeader(pDC, logical, label);
        else if (DrawsPointer())
            controlcore::DrawPointer(pDC, logical, GetPlacement() == 0, m_crPointer);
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
        const CRect area =
            controlcore::BoxedLabelArea(text, !GetLeader(nullptr) && m_nPointer != 0, logical, label, ShadowOffset());
        pWnd->InvalidateRect(&area, FALSE);
        if (GetLeader(nullptr)) {
            const CRect leader = controlcore::LeaderRect(logical, label);
            pWnd->InvalidateRect(&leader, FALSE);
        }
    }
    if (GetIcon())
        GetIcon()->Invalidate(pWnd, projection, mapper);
}

} // namespace control98
