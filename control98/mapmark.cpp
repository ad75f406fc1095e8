/*
 * Supplies what the shared text mark asks for: the optional icon, the text's point, bounds and
 * colour, and the leader point. LabelPointOf goes through the virtual GetLabelPoint, so a derived
 * mark that moves its label there also moves the point LabelPointOf returns.
 */
#include "mapmark.h"

namespace control98 {

// The icon is made whenever the handle pointer is non-null, even if the handle behind it is 0 at
// that moment.
CMapMark::CMapMark(const CLatLong& position, const CString& title, const HICON* icon, const SIZE* iconSize)
    : CMapMarkOf(icon ? std::make_unique<CMapIconMark>(position, icon, iconSize) : nullptr, position),
      m_point(position, title)
{
}

void CMapMark::SetLeader(BOOL on, const CLatLong* point)
{
    m_bDisplaced = on;
    // Switched on without a point, the mark keeps the leader point it already has.
    if (on && !point)
        return;
    const CLatLong& leader = on ? *point : m_point.m_position;
    // Made anew from its values, which folds the longitude as the position's
    // is: a point read from a text file comes unfolded.
    m_labelPosition = CLatLong(leader.latitude, leader.longitude);
}

BOOL CMapMark::GetLeader(CLatLong* out) const
{
    if (out)
        *out = m_labelPosition;
    return m_bDisplaced;
}

void CMapMark::GetLabelAnchor(POINT* out, POINT anchor) const
{
    if (out)
        *out = IconAnchor(anchor);
}

void CMapMark::GetLabelPoint(POINT* out, const CKivProjection* projection, const CMapCoord* mapper) const
{
    if (out)
        *out = PlainLabelPoint(projection, mapper);
}

POINT CMapMark::LabelPointOf(const CKivProjection* projection, const CMapCoord* mapper) const
{
    POINT label{0, 0};
    GetLabelPoint(&label, projection, mapper);
    return label;
}

POINT CMapMark::PositionToWindow(const CLatLong& position, const CKivProjection* projection,
                                 const CMapCoord* mapper) const
{
    return LatLongToLogical(position, projection, mapper);
}

void CMapMark::GetBounds(RECT* out, CDC* pDC, POINT anchor, int marginX, int marginY)
{
    if (out)
        *out = TextBounds(pDC, anchor, marginX, marginY);
}

COLORREF CMapMark::GetDrawnTextColor() const
{
    return IsSelected() ? GetSelectedTextColor() : GetTextColor();
}

} // namespace control98
