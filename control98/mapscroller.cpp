#include "mapscroller.h"

#include "platform/win/sysmetrics.h"
#include "platform/win/wnd.h"

#include <algorithm>

namespace control98 {

namespace {

// A scrollable width or height below this is none: the box stays at the
// start of its bar.
constexpr double kNoSpan = 2.220446049250313e-16;
constexpr BYTE kNoCode = 0xFF;

double Clamp(double value, double low, double high)
{
    return std::min(std::max(value, low), high);
}

// Holds a flag set for as long as it lives.
class CFlagGuard {
public:
    explicit CFlagGuard(bool& flag) : m_flag(flag) { m_flag = true; }
    ~CFlagGuard() { m_flag = false; }
    CFlagGuard(const CFlagGuard&) = delete;
    CFlagGuard& operator=(const CFlagGuard&) = delete;

private:
    bool& m_flag;
};

} // namespace

CMapScroller::CMapScroller(CWnd* pWnd, double scale, int resolution, double magnification, const double* angle,
                           const CDblPoint* worldOrigin)
    : m_pCoord(std::make_unique<CMapCoord>(scale, resolution, magnification, angle, worldOrigin)), m_pWnd(pWnd)
{
}

CMapScroller::~CMapScroller() = default;

void CMapScroller::SetExtent(const CDblRect& extent)
{
    m_extent = CDblRect(extent);
    UpdateScrollBars();
}

void CMapScroller::OnSize(UINT, int cx, int cy)
{
    m_pCoord->ExchangeRect(nullptr, RECT{0, 0, cx, cy});
    UpdateScrollBars();
}

BOOL CMapScroller::SetLiveTracking(BOOL bLive)
{
    const BOOL previous = m_bLiveTracking;
    m_bLiveTracking = bLive;
    return previous;
}

BOOL CMapScroller::SetScrollBars(BOOL bShow)
{
    const BOOL previous = m_bScrollBars;
    m_bScrollBars = bShow;
    return previous;
}

void CMapScroller::OnHScroll(UINT nSBCode, UINT nPos)
{
    OnScroll(MAKEWORD(static_cast<BYTE>(nSBCode), kNoCode), nPos, TRUE);
}

void CMapScroller::OnVScroll(UINT nSBCode, UINT nPos)
{
    OnScroll(MAKEWORD(kNoCode, static_cast<BYTE>(nSBCode)), nPos, TRUE);
}

BOOL CMapScroller::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll)
{
    CDblPoint origin = m_pCoord->GetPlaneOrigin();
    const int pos = static_cast<int>(nPos);
    switch (LOBYTE(static_cast<WORD>(nScrollCode))) {
    case SB_LINELEFT: origin.x -= m_lineStep.x; break;
    case SB_LINERIGHT: origin.x += m_lineStep.x; break;
    case SB_PAGELEFT: origin.x -= m_pageStep.x; break;
    case SB_PAGERIGHT: origin.x += m_pageStep.x; break;
    case SB_THUMBPOSITION: origin.x = ScrollPosToPlane(0, pos); break;
    case SB_THUMBTRACK:
        if (m_bLiveTracking)
            origin.x = ScrollPosToPlane(0, pos);
        break;
    case SB_LEFT: origin.x = m_extent.left; break;
    case SB_RIGHT: origin.x = m_extent.right; break;
    default: break;
    }
    // Sheet y grows upward, the bar downward.
    switch (HIBYTE(static_cast<WORD>(nScrollCode))) {
    case SB_LINEUP: origin.y += m_lineStep.y; break;
    case SB_LINEDOWN: origin.y -= m_lineStep.y; break;
    case SB_PAGEUP: origin.y += m_pageStep.y; break;
    case SB_PAGEDOWN: origin.y -= m_pageStep.y; break;
    case SB_THUMBPOSITION: origin.y = ScrollPosToPlane(1, pos); break;
    case SB_THUMBTRACK:
        if (m_bLiveTracking)
            origin.y = ScrollPosToPlane(1, pos);
        break;
    case SB_TOP: origin.y = m_extent.bottom; break;
    case SB_BOTTOM: origin.y = m_extent.top; break;
    default: break;
    }
    if (ScrollToPosition(origin, bDoScroll, TRUE) && bDoScroll && m_pWnd)
        m_pWnd->UpdateWindow();
    return TRUE;
}

void CMapScroller::ScrollPicture(const CDblPoint& from, const CDblPoint& to)
{
    if (!m_pWnd)
        return;
    POINT pixels;
    m_pCoord->PlaneSizeToLog(&pixels, CDblPoint(to.x - from.x, to.y - from.y));
    m_pWnd->ScrollWindow(-pixels.x, pixels.y);
}

BOOL CMapScroller::ScrollToPosition(const CDblPoint& origin, BOOL bUpdate, BOOL bScrollWindow)
{
    CDblRect scrollable;
    GetScrollableRect(&scrollable);
    const CDblPoint target(Clamp(origin.x, scrollable.left, scrollable.right),
                           Clamp(origin.y, scrollable.top, scrollable.bottom));
    const CDblPoint old = m_pCoord->GetPlaneOrigin();
    if (target.x == old.x && target.y == old.y)
        return FALSE;
    m_pCoord->SetPlaneOrigin(nullptr, target);
    if (!bUpdate)
        return TRUE;
    if (bScrollWindow)
        ScrollPicture(old, target);
    if (m_pWnd) {
        if (target.x != old.x)
            m_pWnd->SetScrollPos(SB_HORZ, PlaneToScrollPos(0, target.x), TRUE);
        if (target.y != old.y)
            m_pWnd->SetScrollPos(SB_VERT, PlaneToScrollPos(1, target.y), TRUE);
    }
    return TRUE;
}

void CMapScroller::SetOriginAndBars(const CDblPoint& origin, BOOL bScrollWindow)
{
    if (m_pWnd) {
        m_pWnd->SetScrollPos(SB_HORZ, PlaneToScrollPos(0, origin.x), TRUE);
        m_pWnd->SetScrollPos(SB_VERT, PlaneToScrollPos(1, origin.y), TRUE);
    }
    CDblRect scrollable;
    GetScrollableRect(&scrollable);
    const CDblPoint target(Clamp(origin.x, scrollable.left, scrollable.right),
                           Clamp(origin.y, scrollable.top, scrollable.bottom));
    CDblPoint old;
    m_pCoord->SetPlaneOrigin(&old, target);
    if (bScrollWindow)
        ScrollPicture(old, target);
}

void CMapScroller::GetScrollableRect(CDblRect* out) const
{
    CDblRect window;
    m_pCoord->LogRectToPlane(&window, m_pCoord->GetRect());
    // Per axis: the extent's minimum and maximum, the window's size.
    const auto range = [](double low, double high, double size) {
        if (size >= high - low) {
            const double centre = low + (high - low) / 2;
            return CDblPoint(centre, centre);
        }
        return CDblPoint(low + size / 2, high - size / 2);
    };
    const CDblPoint x = range(m_extent.left, m_extent.right, window.right - window.left);
    const CDblPoint y = range(m_extent.top, m_extent.bottom, window.bottom - window.top);
    out->SetNormalized(SnapToPixel(x.x), SnapToPixel(y.x), SnapToPixel(x.y), SnapToPixel(y.y));
}

int CMapScroller::PlaneToScrollPos(int axis, double value) const
{
    CDblRect scrollable;
    GetScrollableRect(&scrollable);
    const int low = m_nMinPos[axis];
    const int high = m_nMaxPos[axis];
    const double span = high - low;
    LONGLONG pos = 0;
    if (axis == 0) {
        const double width = scrollable.right - scrollable.left;
        pos = width >= kNoSpan ? RoundHalfAway(span * (value - scrollable.left) / width) + LONGLONG{low} : low;
    } else {
        const double height = scrollable.bottom - scrollable.top;
        pos = height >= kNoSpan ? LONGLONG{high} - RoundHalfAway(span * (value - scrollable.top) / height) : high;
    }
    return static_cast<int>(std::clamp<LONGLONG>(pos, low, high));
}

double CMapScroller::ScrollPosToPlane(int axis, int pos) const
{
    CDblRect scrollable;
    GetScrollableRect(&scrollable);
    const int low = m_nMinPos[axis];
    const double share = static_cast<double>(pos - low) / (m_nMaxPos[axis] - low);
    if (axis == 0)
        return Clamp(SnapToPixel(share * (scrollable.right - scrollable.left) + scrollable.left), scrollable.left,
                     scrollable.right);
    return Clamp(SnapToPixel(scrollable.bottom - share * (scrollable.bottom - scrollable.top)), scrollable.top,
                 scrollable.bottom);
}

double CMapScroller::SnapToPixel(double value) const
{
    const double f = m_pCoord->GetPixelsPerMillimetre();
    return f > 0.0 ? RoundHalfAway(value * f) / f : value;
}

void CMapScroller::SnapRect(CDblRect* out, const CDblRect& rect) const
{
    out->SetNormalized(SnapToPixel(rect.left), SnapToPixel(rect.top), SnapToPixel(rect.right),
                       SnapToPixel(rect.bottom));
}

void CMapScroller::UpdateScrollBars()
{
    if (m_bUpdating || !m_pWnd || !m_pWnd->GetSafeHwnd())
        return;
    const CFlagGuard guard(m_bUpdating);

    const DWORD style = m_pWnd->GetStyle();
    const int border = (style & WS_BORDER) ? 1 : 0;
    // A bar that a scroll-bar control stands in for never takes room.
    const POINT bars{m_pWnd->GetScrollBarCtrl(SB_VERT) ? 0 : GetSystemMetrics(SM_CXVSCROLL) - border,
                     m_pWnd->GetScrollBarCtrl(SB_HORZ) ? 0 : GetSystemMetrics(SM_CYHSCROLL) - border};
    POINT client{0, 0};
    bool barsCounted = true;
    CRect reserved;
    CWnd* parent = m_pWnd->GetParent();
    if (parent && parent->SendMessage(WM_RECALCPARENT, 0, reinterpret_cast<LPARAM>(&reserved)) != 0) {
        barsCounted = false;
        client = POINT{reserved.Width(), reserved.Height()};
    } else {
        const RECT& shown = m_pCoord->GetRect();
        client = POINT{shown.right - shown.left, shown.bottom - shown.top};
        if (bars.x && (style & WS_VSCROLL))
            client.x += bars.x;
        if (bars.y && (style & WS_HSCROLL))
            client.y += bars.y;
        if (client.x <= bars.x || client.y <= bars.y) {
            CRect rect;
            m_pWnd->GetClientRect(&rect);
            if (rect.right >= 1 && rect.bottom >= 1)
                m_pWnd->EnableScrollBarCtrl(SB_BOTH, FALSE);
            return;
        }
    }

    CDblPoint clientSize;
    CDblPoint barSize;
    m_pCoord->LogSizeToPlane(&clientSize, client);
    m_pCoord->LogSizeToPlane(&barSize, bars);
    double spareWidth = (m_extent.right - m_extent.left) - clientSize.x;
    double spareHeight = (m_extent.bottom - m_extent.top) - clientSize.y;
    bool horizontal = spareWidth > 0.0;
    if (horizontal && barsCounted)
        spareHeight += barSize.y;
    const bool vertical = spareHeight > 0.0;
    if (vertical && barsCounted) {
        spareWidth += barSize.x;
        horizontal = horizontal || spareWidth > 0.0;
    }

    CDblPoint origin = m_pCoord->GetPlaneOrigin();
    if (!horizontal)
        origin.x = m_extent.left;
    if (!vertical)
        origin.y = m_extent.top;
    CDblRect scrollable;
    GetScrollableRect(&scrollable);
    origin.Set(Clamp(origin.x, scrollable.left, scrollable.right), Clamp(origin.y, scrollable.top, scrollable.bottom));
    SetOriginAndBars(origin, TRUE);

    const bool needed[2] = {horizontal, vertical};
    const CDblPoint& shown = m_pCoord->GetPlaneOrigin();
    const double position[2] = {shown.x, shown.y};
    for (const int bar : {SB_HORZ, SB_VERT}) {
        m_pWnd->EnableScrollBarCtrl(bar, needed[bar] && m_bScrollBars);
        if (!needed[bar])
            continue;
        // The box goes with the range: set before it, the box would be held
        // in the range the bar had.
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_POS, m_nMinPos[bar], m_nMaxPos[bar], 0,
                        PlaneToScrollPos(bar, position[bar]), 0};
        if (!m_pWnd->SetScrollInfo(bar, &info, TRUE))
            m_pWnd->SetScrollRange(bar, m_nMinPos[bar], m_nMaxPos[bar], TRUE);
    }
    // The bars were shown above only where the sheet needs them; what is
    // left is to hide both when the view shows none.
    if (!m_bScrollBars)
        m_pWnd->ShowScrollBar(SB_BOTH, FALSE);
}

} // namespace control98
