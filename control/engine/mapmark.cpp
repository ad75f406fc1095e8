/*
 * Supplies the label's own part of the shared base class CMapMarkOf: where the text stands, its
 * optional icon and its colour when selected.
 */
#include "mapmark.h"

namespace vstrnct2 {

// The base is built before m_point, so it cannot read the position from there and gets it folded
// separately.
CMapMark::CMapMark(const CLatLong& position, const CString& text, const CIconRecord* icon)
    : CMapMarkOf(icon ? std::make_unique<CMapIconMark>(position, icon) : nullptr, Folded(position)),
      m_point(position, text)
{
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
    // An icon mark already there is kept, and with it its name and direction; in image-list mode
    // it ignores the new icon.
    if (!icon)
        m_pIcon.reset();
    else if (m_pIcon)
        m_pIcon->SetIcon(icon);
    else
        m_pIcon = std::make_unique<CMapIconMark>(m_point.m_position, icon);
}

POINT CMapMark::GetLabelPoint(const CKivProjection* projection, const CMapCoord* mapper) const
{
    return PlainLabelPoint(projection, mapper);
}

CRect CMapMark::GetBounds(CDC* pDC, POINT anchor, int marginX, int marginY)
{
    return TextBounds(pDC, anchor, marginX, marginY);
}

COLORREF CMapMark::GetDrawnTextColor() const { return IsSelected() ? GetSelectionColor() : GetTextColor(); }

} // namespace vstrnct2
