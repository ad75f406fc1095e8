/*
 * Moves the centre that the edition's mapper holds, and keeps the window's picture and scroll bars
 * in step with it. Scroll messages are folded into one code word for OnScroll, which works out a
 * wished centre and leaves limiting, storing and picture scrolling to ScrollMapWindow. A new size
 * or extent goes through UpdateScrollBars instead, which decides on the bars and stores the centre
 * by ScrollTo. Both paths limit the centre with ClampCenter, whose area depends on the extent and
 * the mapper's rectangle, so these must be current first.
 */
#include "mapscrollerbase.h"

#include "foundation/saturatedtrunc.h"

#include "platform/win/sysmetrics.h"
#include "platform/win/wnd.h"

#include <algorithm>

namespace controlcore {

namespace {

// A scrollable width or height below this is none: the box stays at the
// start of its bar.
constexpr double kNoSpan = 2.220446049250313e-16;
// Matches no SB_ code, so the switch for that axis in OnScroll falls to its default and leaves the
// coordinate alone.
constexpr BYTE kNoCode = 0xFF;

// Holds the flag set for as long as it lives.
class CFlagGuard {
public:
    explicit CFlagGuard(bool& flag) : m_flag(flag) { m_flag = true; }
    // Clears the flag on each way out of the scope, early returns included. It does not restore an
    // earlier value, so guards on one flag must not be nested.
    ~CFlagGuard() { m_flag = false; }
    CFlagGuard(const CFlagGuard&) = delete;
    CFlagGuard& operator=(const CFlagGuard&) = delete;

private:
    bool& m_flag;
};

} // namespace

// The window is not owned and may be null: the methods test it before use, and the centre can
// still be moved without one.
CMapScrollerBase::CMapScrollerBase(CWnd* pWnd, const CEditionRules& rules) : m_rules(rules), m_pWnd(pWnd) {}

CMapScrollerBase::~CMapScrollerBase() = default;

void CMapScrollerBase::SetExtent(const CDblRect& extent)
{
    m_extent = CDblRect(extent);
    UpdateScrollBars();
}

void CMapScrollerBase::OnSize(UINT, int cx, int cy)
{
    // Must come before the update, which reads the client size and the scrollable area from the
    // mapper's rectangle.
    SetMapperRect(RECT{0, 0, cx, cy});
    UpdateScrollBars();
}

BOOL CMapScrollerBase::SetLiveTracking(BOOL bLive)
{
    const BOOL previous = m_bLiveTracking;
    m_bLiveTracking = bLive;
    return previous;
}

BOOL CMapScrollerBase::SetBarsEnabled(BOOL bEnabled)
{
    const BOOL previous = m_bBarsEnabled;
    m_bBarsEnabled = bEnabled;
    return previous;
}

void CMapScrollerBase::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    OnScroll(MAKEWORD(static_cast<BYTE>(nSBCode), kNoCode), nPos, TRUE);
}

void CMapScrollerBase::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    OnScroll(MAKEWORD(kNoCode, static_cast<BYTE>(nSBCode)), nPos, TRUE);
}

BOOL CMapScrollerBase::OnScroll(UINT nScrollCode, UINT nPos, BOOL bScroll)
{
    // A copy to work on: the steps below may carry it outside the scrollable area, and
    // ScrollMapWindow limits it.
    CDblPoint center = GetMapperCenter();
    const int pos = static_cast<int>(nPos);
    switch (LOBYTE(static_cast<WORD>(nScrollCode))) {
    case SB_LINELEFT: center.x -= m_lineStep.x; break;
    case SB_LINERIGHT: center.x += m_lineStep.x; break;
    case SB_PAGELEFT: center.x -= m_pageStep.x; break;
    case SB_PAGERIGHT: center.x += m_pageStep.x; break;
    case SB_THUMBPOSITION: center.x = ThumbToCenter(HORIZONTAL, pos); break;
    case SB_THUMBTRACK:
        // Without live tracking the centre stays put during the drag and moves once, at
        // SB_THUMBPOSITION.
        if (m_bLiveTracking)
            center.x = ThumbToCenter(HORIZONTAL, pos);
        break;
    // The extent's edge, not yet a centre that can be shown: with an extent of 0 to 100 and a
    // window 20 wide, clamping turns 0 into 10.
    case SB_LEFT: center.x = m_extent.left; break;
    case SB_RIGHT: center.x = m_extent.right; break;
    default: break;
    }
    // Sheet y grows upward, the bar downward.
    switch (HIBYTE(static_cast<WORD>(nScrollCode))) {
    case SB_LINEUP: center.y += m_lineStep.y; break;
    case SB_LINEDOWN: center.y -= m_lineStep.y; break;
    case SB_PAGEUP: center.y += m_pageStep.y; break;
    case SB_PAGEDOWN: center.y -= m_pageStep.y; break;
    case SB_THUMBPOSITION: center.y = ThumbToCenter(VERTICAL, pos); break;
    case SB_THUMBTRACK:
        if (m_bLiveTracking)
            center.y = ThumbToCenter(VERTICAL, pos);
        break;
    // The extent's bottom is its greater y, which is the upper end of the sheet.
    case SB_TOP: center.y = m_extent.bottom; break;
    case SB_BOTTOM: center.y = m_extent.top; break;
    default: break;
    }
    // Paints the strips uncovered by the scroll now instead of at the next idle WM_PAINT; skipped
    // when clamping left the centre where it was.
    if (ScrollMapWindow(center, bScroll, TRUE) && bScroll && m_pWnd)
        m_pWnd->UpdateWindow();
    return TRUE;
}

void CMapScrollerBase::ScrollPicture(const CDblPoint& from, const CDblPoint& to)
{
    if (!m_pWnd)
        return;
    const SIZE distance = SheetSizeToWindow(CDblPoint(to.x - from.x, to.y - from.y));
    // The picture moves against the centre. Sheet y runs opposite to window y, so only x changes
    // sign: a centre going 3 pixels right and 2 up scrolls the picture by (-3, 2).
    m_pWnd->ScrollWindow(-distance.cx, distance.cy);
}

BOOL CMapScrollerBase::ScrollMapWindow(const CDblPoint& center, BOOL bRepaint, BOOL bScrollWindow)
{
    CDblPoint target = center;
    ClampCenter(target);
    const CDblPoint old = GetMapperCenter();
    // Compared after clamping, so a step against the edge of the area counts as no movement.
    if (target.x == old.x && target.y == old.y)
        return FALSE;
    // Stored before the picture is scrolled, so that the uncovered strips are painted for the new
    // centre.
    ExchangeMapperCenter(nullptr, target);
    if (!bRepaint)
        return TRUE;
    if (bScrollWindow)
        ScrollPicture(old, target);
    if (m_pWnd) {
        if (target.x != old.x)
            m_pWnd->SetScrollPos(SB_HORZ, CenterToThumb(HORIZONTAL, target.x), TRUE);
        if (target.y != old.y)
            m_pWnd->SetScrollPos(SB_VERT, CenterToThumb(VERTICAL, target.y), TRUE);
    }
    return TRUE;
}

void CMapScrollerBase::ScrollTo(const CDblPoint& center, BOOL bScrollWindow)
{
    if (m_pWnd) {
        m_pWnd->SetScrollPos(SB_HORZ, CenterToThumb(HORIZONTAL, center.x), TRUE);
        m_pWnd->SetScrollPos(SB_VERT, CenterToThumb(VERTICAL, center.y), TRUE);
    }
    CDblPoint target = center;
    ClampCenter(target);
    CDblPoint old;
    ExchangeMapperCenter(&old, target);
    if (bScrollWindow)
        ScrollPicture(old, target);
}

void CMapScrollerBase::ClampCenter(CDblPoint& center) const
{
    CDblRect area;
    GetScrollableArea(area);
    // std::clamp needs its lower bound not above its upper; GetScrollableArea gives equal edges,
    // never reversed ones, when the window exceeds the extent.
    center.Set(std::clamp(center.x, area.left, area.right), std::clamp(center.y, area.top, area.bottom));
    if (m_rules.bSnapClampedCenter)
        SnapPoint(center);
}

void CMapScrollerBase::GetScrollableArea(CDblRect& area) const
{
    const CDblRect window = WindowRectToSheet(GetMapperRect());
    // Per axis, from the extent's two edges and the window's size.
    const auto allowed = [](double low, double high, double size) {
        // An extent of 0 to 100 allows centres 15 to 85 in a window 30 wide, and only 50 in one
        // 120 wide. The point returned is just a pair, lowest and highest centre of one axis.
        if (high - low <= size) {
            const double middle = low + (high - low) / 2;
            return CDblPoint(middle, middle);
        }
        return CDblPoint(low + size / 2, high - size / 2);
    };
    const CDblPoint x = allowed(m_extent.left, m_extent.right, window.right - window.left);
    const CDblPoint y = allowed(m_extent.top, m_extent.bottom, window.bottom - window.top);
    area.SetNormalized(SnapToPixel(x.x), SnapToPixel(y.x), SnapToPixel(x.y), SnapToPixel(y.y));
}

double CMapScrollerBase::ThumbToCenter(int bar, int pos) const
{
    CDblRect area;
    GetScrollableArea(area);
    const double ratio =
        static_cast<double>(pos - m_nRangeMin[bar]) / (m_nRangeMax[bar] - m_nRangeMin[bar]);
    // Clamped again because rounding to a pixel may step past the edge.
    if (bar == HORIZONTAL)
        return std::clamp(SnapToPixel(area.left + ratio * (area.right - area.left)), area.left, area.right);
    // Position 0, the top of the bar, gives the area's bottom, its greatest y.
    return std::clamp(SnapToPixel(area.bottom - ratio * (area.bottom - area.top)), area.top, area.bottom);
}

int CMapScrollerBase::CenterToThumb(int bar, double value) const
{
    CDblRect area;
    GetScrollableArea(area);
    const int low = m_nRangeMin[bar];
    const int high = m_nRangeMax[bar];
    const double span = high - low;
    LONGLONG pos = 0;
    if (bar == HORIZONTAL) {
        const double width = area.right - area.left;
        // For an area of 15 to 85, a value of 29 is a fifth of the way and gives 6553; on the
        // vertical bar the same value gives 32767 - 6553 = 26214.
        pos = width < kNoSpan ? low : LONGLONG{low} + RoundHalfAway(span / width * (value - area.left));
    } else {
        const double height = area.bottom - area.top;
        pos = height < kNoSpan ? high : LONGLONG{high} - RoundHalfAway(span / height * (value - area.top));
    }
    // Limited while still 64 bits wide, so a value far outside the area ends at an end of the bar
    // before the cast to int.
    return static_cast<int>(std::clamp<LONGLONG>(pos, low, high));
}

double CMapScrollerBase::SnapToPixel(double value) const
{
    const double d = GetPixelsPerUnit();
    // At 4 pixels per unit 1.3 becomes 5 pixels, or 1.25. A scale of zero or less leaves the value
    // as it is and avoids the division.
    return d > 0.0 ? RoundHalfAway(value * d) / d : value;
}

void CMapScrollerBase::SnapPoint(CDblPoint& point) const
{
    point.Set(SnapToPixel(point.x), SnapToPixel(point.y));
}

void CMapScrollerBase::SnapRect(CDblRect* out, const CDblRect& rect) const
{
    out->SetNormalized(SnapToPixel(rect.left), SnapToPixel(rect.top), SnapToPixel(rect.right),
                       SnapToPixel(rect.bottom));
}

void CMapScrollerBase::UpdateScrollBars()
{
    // An OnSize arriving during an update still sets the mapper's rectangle; only its nested
    // update is dropped.
    if (m_bUpdating || !m_pWnd || !m_pWnd->GetSafeHwnd())
        return;
    const CFlagGuard guard(m_bUpdating);

    const DWORD style = m_pWnd->GetStyle();
    const int border = (style & WS_BORDER) ? 1 : 0;
    // A bar that a scroll-bar control stands in for takes no room.
    const SIZE bars{m_pWnd->GetScrollBarCtrl(SB_VERT) ? 0 : GetSystemMetrics(SM_CXVSCROLL) - border,
                    m_pWnd->GetScrollBarCtrl(SB_HORZ) ? 0 : GetSystemMetrics(SM_CYHSCROLL) - border};
    SIZE client{0, 0};
    // The window computes its own client size unless its parent lays it out.
    bool barsInside = true;
    CRect reserved;
    CWnd* parent = m_pWnd->GetParent();
    // A nonzero answer means the parent has filled in the rectangle; the bars' room is then not
    // taken from it below.
    if (parent && parent->SendMessage(WM_RECALCPARENT, 0, reinterpret_cast<LPARAM>(&reserved)) != 0) {
        barsInside = false;
        client = SIZE{reserved.Width(), reserved.Height()};
    } else {
        // The mapper's rectangle excludes bars already showing, so their room is added back to get
        // the size without bars: 300 pixels beside a 17 pixel bar count as 317.
        const RECT& shown = GetMapperRect();
        client = SIZE{shown.right - shown.left, shown.bottom - shown.top};
        if (bars.cx && (style & WS_VSCROLL))
            client.cx += bars.cx;
        if (bars.cy && (style & WS_HSCROLL))
            client.cy += bars.cy;
        // Too small to hold the bars: both are turned off if there is any client area, and the
        // centre stays as it was.
        if (bars.cx >= client.cx || bars.cy >= client.cy) {
            CRect rect;
            m_pWnd->GetClientRect(&rect);
            if (!rect.IsRectEmpty())
                m_pWnd->EnableScrollBarCtrl(SB_BOTH, FALSE);
            return;
        }
    }

    const CDblPoint clientSize = WindowSizeToSheet(client);
    const CDblPoint barSize = WindowSizeToSheet(bars);
    // How far the extent exceeds the window on each axis; an axis needs a bar when this is above
    // zero.
    CDblPoint range((m_extent.right - m_extent.left) - clientSize.x, (m_extent.bottom - m_extent.top) - clientSize.y);
    CDblPoint center = GetMapperCenter();
    bool horizontal = range.x > 0.0;
    if (!horizontal && m_rules.bResetBeforeOtherBar)
        center.x = m_extent.left;
    // A horizontal bar takes height from the window, which may make the vertical bar necessary.
    if (horizontal && barsInside)
        range.y += barSize.y;
    const bool vertical = range.y > 0.0;
    if (!vertical)
        center.y = m_extent.top;
    else if (barsInside)
        range.x += barSize.x;
    // The vertical bar may in turn call for the horizontal one: at one pixel per unit, an extent
    // 310 wide fits a window of 317, but not the 300 left beside a 17 pixel bar.
    if (vertical && !horizontal && range.x > 0.0)
        horizontal = true;
    if (!horizontal && !m_rules.bResetBeforeOtherBar)
        center.x = m_extent.left;
    ClampCenter(center);
    // Done before the bars change, so that a resize they cause finds a centre already within
    // limits.
    ScrollTo(center, TRUE);

    const bool needed[2] = {horizontal, vertical};
    const double shown[2] = {GetMapperCenter().x, GetMapperCenter().y};
    // SB_HORZ and SB_VERT are 0 and 1, the same as HORIZONTAL and VERTICAL, so one index serves
    // the bars and the arrays.
    for (const int bar : {SB_HORZ, SB_VERT}) {
        m_pWnd->EnableScrollBarCtrl(bar, needed[bar] && m_bBarsEnabled);
        if (!needed[bar])
            continue;
        // The box is set with the range: set before it, it was held in the
        // range the bar had then.
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_POS, m_nRangeMin[bar], m_nRangeMax[bar], 0,
                        CenterToThumb(bar, shown[bar]), 0};
        if (!m_pWnd->SetScrollInfo(bar, &info, TRUE))
            m_pWnd->SetScrollRange(bar, m_nRangeMin[bar], m_nRangeMax[bar], TRUE);
    }
    // The bars are shown above where the extent needs them; a window
    // without bars hides both.
    if (!m_bBarsEnabled)
        m_pWnd->ShowScrollBar(SB_BOTH, FALSE);
}

} // namespace controlcore
