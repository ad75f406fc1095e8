#include "mapmark.h"

#include "controlcore/labeldrawing.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/rgn.h"
#include "platform/win/wnd.h"

namespace control98 {

namespace {

constexpr int kDefaultHalfWidth = 16;

} // namespace

CMapMark::CMapMark(const CLatLong& position, const CString& title, const HICON* icon, const SIZE* iconSize)
    : m_point(position, title), m_leaderPoint(position)
{
    if (icon)
        m_pIcon = std::make_unique<CMapIconMark>(position, icon, iconSize);
}

void CMapMark::SetSelected(BOOL selected)
{
    CMapGraphic::SetSelected(selected);
    if (m_pIcon)
        m_pIcon->SetSelected(selected);
}

void CMapMark::SetLeader(BOOL on, const CLatLong* point)
{
    m_bLeader = on;
    if (!on)
        m_leaderPoint = m_point.m_position;
    else if (point)
        m_leaderPoint = *point;
}

BOOL CMapMark::GetLeader(CLatLong* out) const
{
    if (out)
        *out = m_leaderPoint;
    return m_bLeader;
}

void CMapMark::GetLabelAnchor(POINT* out, POINT anchor) const
{
    if (!out)
        return;
    *out = controlcore::BesideIcon(anchor, m_pIcon ? m_pIcon->GetHalfWidth() : kDefaultHalfWidth, m_nPlacement == 0);
}

void CMapMark::GetLabelPoint(POINT* out, const CKivProjection* projection, const CMapCoord* mapper) const
{
    if (!out)
        return;
    if (m_bLeader) {
        *out = LatLongToLogical(m_leaderPoint, projection, mapper);
        return;
    }
    POINT logical;
    GetLogicalPoint(&logical, projection, mapper);
    if (m_pIcon)
        GetLabelAnchor(out, logical);
    else
        *out = logical;
}

void CMapMark::GetBounds(RECT* out, CDC* pDC, POINT anchor, int marginX, int marginY)
{
    if (!out)
        return;
    *out = RECT{0, 0, 0, 0};
    if (!ShowsText() || !pDC)
        return;
    *out = controlcore::LabelBox(pDC, m_point.m_strTitle, m_bBold || IsSelected(), anchor, marginX, marginY,
                                 m_nPlacement == 0);
}

void CMapMark::GetRegion(CDC* pDC, POINT anchor, CRgn* region)
{
    CRect bounds;
    GetBounds(&bounds, pDC, anchor, 0, 0);
    if (region && !bounds.IsRectEmpty())
        region->CreateRectRgnIndirect(&bounds);
}

COLORREF CMapMark::GetDrawnTextColor() const
{
    return IsSelected() ? GetSelectedTextColor() : GetTextColor();
}

void CMapMark::DrawText(CDC* pDC, POINT anchor)
{
    if (!pDC || !ShowsText())
        return;
    const CSize margin = GetTextMargin();
    CRect rect;
    GetBounds(&rect, pDC, anchor, margin.cx, margin.cy);
    controlcore::DrawLabelText(pDC, m_point.m_strTitle, rect, m_bBold || IsSelected(), GetDrawnTextColor());
}

void CMapMark::DrawAt(CDC* pDC, POINT anchor) { DrawText(pDC, anchor); }

void CMapMark::Draw(CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper)
{
    if (!pDC)
        return;
    POINT label;
    GetLabelPoint(&label, projection, mapper);
    if (m_bLeader && ShowsText()) {
        POINT logical;
        GetLogicalPoint(&logical, projection, mapper);
        controlcore::DrawLeader(pDC, logical, label);
    }
    if (m_pIcon)
        m_pIcon->Draw(pDC, projection, mapper);
    DrawAt(pDC, label);
}

void CMapMark::Invalidate(CWnd* pWnd, const CKivProjection* projection, const CMapCoord* mapper)
{
    if (!pWnd)
        return;
    if (ShowsText()) {
        POINT label;
        GetLabelPoint(&label, projection, mapper);
        CRect text;
        CDC* const pDC = pWnd->GetDC();
        GetBounds(&text, pDC, label, 2, 2);
        pWnd->ReleaseDC(pDC);
        pWnd->InvalidateRect(&text, FALSE);
        if (m_bLeader) {
            POINT logical;
            GetLogicalPoint(&logical, projection, mapper);
            const CRect leader = controlcore::LeaderRect(logical, label);
            pWnd->InvalidateRect(&leader, FALSE);
        }
    }
    if (m_pIcon)
        m_pIcon->Invalidate(pWnd, projection, mapper);
}

BOOL CMapMark::HitTestPointDC(POINT point, CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper)
{
    POINT label;
    GetLabelPoint(&label, projection, mapper);
    const CSize margin = GetTextMargin();
    CRect text;
    GetBounds(&text, pDC, label, margin.cx, margin.cy);
    if (text.PtInRect(point))
        return TRUE;
    return m_pIcon ? m_pIcon->HitTestPointDC(point, pDC, projection, mapper) : FALSE;
}

BOOL CMapMark::HitTestRectDC(const RECT* rect, CDC* pDC, const CKivProjection* projection,
                             const CMapCoord* mapper)
{
    if (!rect)
        return FALSE;
    POINT label;
    GetLabelPoint(&label, projection, mapper);
    const CSize margin = GetTextMargin();
    CRect text;
    GetBounds(&text, pDC, label, margin.cx, margin.cy);
    CRect common;
    if (common.IntersectRect(text, *rect))
        return TRUE;
    return m_pIcon ? m_pIcon->HitTestRectDC(rect, pDC, projection, mapper) : FALSE;
}

} // namespace control98
