#include "mapmark.h"

#include "controlcore/labeldrawing.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobject.h"
#include "platform/gdi/rgn.h"
#include "platform/win/wnd.h"

namespace vstrnct2 {

CMapMark::CMapMark(const CLatLong& position, const CString& text, const CIconRecord* icon)
    : m_point(position, text), m_labelPosition(m_point.m_position)
{
    if (icon)
        m_pIcon = std::make_unique<CMapIconMark>(position, icon);
}

void CMapMark::SetSelected(BOOL selected)
{
    CMapGraphic::SetSelected(selected);
    if (m_pIcon)
        m_pIcon->SetSelected(selected);
}

void CMapMark::SetLabelPosition(BOOL displaced, const CLatLong& position)
{
    m_bDisplaced = displaced;
    m_labelPosition = Folded(displaced ? position : m_point.m_position);
}

BOOL CMapMark::GetLabelPosition(CLatLong* out) const
{
    if (out)
        *out = m_labelPosition;
    return m_bDisplaced;
}

void CMapMark::SetIconMark(const CIconRecord* icon)
{
    if (!icon)
        m_pIcon.reset();
    else if (m_pIcon)
        m_pIcon->SetIcon(icon);
    else
        m_pIcon = std::make_unique<CMapIconMark>(m_point.m_position, icon);
}

POINT CMapMark::GetIconAnchor(POINT anchor) const
{
    return controlcore::BesideIcon(anchor, m_pIcon ? m_pIcon->GetHalfWidth() : 16, m_nAlignment == 0);
}

POINT CMapMark::GetLabelPoint(const CKivProjection* projection, const CMapCoord* mapper) const
{
    if (m_bDisplaced)
        return LatLongToWindow(m_labelPosition, projection, mapper);
    const POINT point = GetWindowPoint(projection, mapper);
    return m_pIcon ? GetIconAnchor(point) : point;
}

CRect CMapMark::GetBounds(CDC* pDC, POINT anchor, int marginX, int marginY)
{
    if (!ShowsText() || !pDC)
        return CRect(0, 0, 0, 0);
    return controlcore::LabelBox(pDC, m_point.m_strText, m_bBold || IsSelected(), anchor, marginX, marginY,
                                 m_nAlignment == 0);
}

void CMapMark::GetRegion(CDC* pDC, POINT anchor, CRgn* region)
{
    const CRect bounds = GetBounds(pDC, anchor, 0, 0);
    if (region && !bounds.IsRectEmpty())
        region->CreateRectRgnIndirect(&bounds);
}

COLORREF CMapMark::GetDrawnTextColor() const { return IsSelected() ? GetSelectionColor() : GetTextColor(); }

void CMapMark::DrawAt(CDC* pDC, POINT anchor)
{
    if (!pDC || !ShowsText())
        return;
    const CSize margin = GetTextMargin();
    controlcore::DrawLabelText(pDC, m_point.m_strText, GetBounds(pDC, anchor, margin.cx, margin.cy),
                               m_bBold || IsSelected(), GetDrawnTextColor());
}

void CMapMark::Draw(CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper)
{
    if (!pDC)
        return;
    const POINT label = GetLabelPoint(projection, mapper);
    if (m_bDisplaced && ShowsText())
        controlcore::DrawLeader(pDC, GetWindowPoint(projection, mapper), label);
    if (m_pIcon)
        m_pIcon->Draw(pDC, projection, mapper);
    DrawAt(pDC, label);
}

void CMapMark::Invalidate(CWnd* pWnd, const CKivProjection* projection, const CMapCoord* mapper)
{
    if (!pWnd)
        return;
    if (ShowsText()) {
        const POINT label = GetLabelPoint(projection, mapper);
        CDC* const pDC = pWnd->GetDC();
        const CRect text = GetBounds(pDC, label, 2, 2);
        pWnd->ReleaseDC(pDC);
        pWnd->InvalidateRect(&text, FALSE);
        if (m_bDisplaced) {
            const CRect leader = controlcore::LeaderRect(GetWindowPoint(projection, mapper), label);
            pWnd->InvalidateRect(&leader, FALSE);
        }
    }
    if (m_pIcon)
        m_pIcon->Invalidate(pWnd, projection, mapper);
}

BOOL CMapMark::HitTestPointDC(POINT point, CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper)
{
    const CSize margin = GetTextMargin();
    if (GetBounds(pDC, GetLabelPoint(projection, mapper), margin.cx, margin.cy).PtInRect(point))
        return TRUE;
    return m_pIcon ? m_pIcon->HitTestPointDC(point, pDC, projection, mapper) : FALSE;
}

BOOL CMapMark::HitTestRectDC(const RECT* rect, CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper)
{
    if (!rect)
        return FALSE;
    const CSize margin = GetTextMargin();
    CRect common;
    if (common.IntersectRect(GetBounds(pDC, GetLabelPoint(projection, mapper), margin.cx, margin.cy), *rect))
        return TRUE;
    return m_pIcon ? m_pIcon->HitTestRectDC(rect, pDC, projection, mapper) : FALSE;
}

} // namespace vstrnct2
