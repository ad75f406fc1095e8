/*
 * Keeps the latitude/longitude box around a figure's points and turns it into a pixel rectangle
 * for invalidation and for derived figures. A derived figure calls ResetBounds with its first
 * point before any WidenBounds, which never shrinks the box. Separately, it makes or drops the
 * figure's own drawing style.
 */
#include "userfigure.h"

#include "platform/gdi/rgn.h"
#include "platform/win/wnd.h"

#include <algorithm>

namespace control98 {

namespace {
constexpr int kInvalidateMargin = 5;
} // namespace

LONG ClampTo16Bits(LONG value)
{
    if (value < -32767)
        return -32768;
    return std::min<LONG>(value, 32767);
}

void CUserFigure::ResetBounds(const CLatLong& first)
{
    m_minCorner = first;
    m_maxCorner = first;
}

void CUserFigure::WidenBounds(const CLatLong& point)
{
    m_minCorner.Set(std::min(m_minCorner.latitude, point.latitude), std::min(m_minCorner.longitude, point.longitude));
    m_maxCorner.Set(std::max(m_maxCorner.latitude, point.latitude), std::max(m_maxCorner.longitude, point.longitude));
}

void CUserFigure::GetBoundsRect(RECT* out, const CKivProjection* projection, const CMapCoord* mapper, BOOL clamp,
                                int inflate) const
{
    if (!out)
        return;
    CRect rect(LatLongToLogical(m_minCorner, projection, mapper), LatLongToLogical(m_maxCorner, projection, mapper));
    // Latitude grows upward while window y grows downward, so the minimum corner can land below
    // the maximum one; the edges must be in order before the rectangle is grown or tested.
    rect.NormalizeRect();
    if (clamp)
        rect.SetRect(ClampTo16Bits(rect.left), ClampTo16Bits(rect.top), ClampTo16Bits(rect.right),
                     ClampTo16Bits(rect.bottom));
    // Growing after the clamp keeps the margin whole at the limit: 32767 with 5 gives 32772.
    rect.InflateRect(inflate, inflate);
    *out = rect;
}

void CUserFigure::Invalidate(CWnd* pWnd, const CKivProjection* projection, const CMapCoord* mapper)
{
    if (!pWnd)
        return;
    CRect bounds;
    GetBoundsRect(&bounds, projection, mapper, TRUE, kInvalidateMargin);
    CRgn region;
    region.CreateRectRgnIndirect(&bounds);
    pWnd->InvalidateRgn(&region, FALSE);
}

BOOL CUserFigure::HitTestLine(POINT, CDC*, const CKivProjection*, const CMapCoord*, int) { return FALSE; }

void CUserFigure::SetOwnStyle(BOOL own, const CGenreStyle* style)
{
    m_bOwnStyle = own;
    if (!own) {
        m_pOwnStyle.reset();
        return;
    }
    // An existing own style is reused, so pointers from GetOwnStyle stay valid; a null style
    // leaves its settings as they are.
    if (!m_pOwnStyle)
        m_pOwnStyle = std::make_unique<CGenreStyle>();
    if (style)
        m_pOwnStyle->Assign(*style);
}

} // namespace control98
