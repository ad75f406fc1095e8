/*
 * Keeps the range, page and position of a window's two scroll bars and mirrors them in Qt scroll
 * bars made when first shown. SetInfo changes the stored values and Sync copies them to the Qt
 * bar. A user's action goes the other way: OnAction or OnReleased turns it into a WM_HSCROLL or
 * WM_VSCROLL message, and the bar moves for good once the handler answers with SetInfo. The
 * tracking flag, set while the thumb is dragged, keeps Sync from pulling the thumb from under the
 * pointer.
 */
#include "wndscrollbars.h"

#include "wndinternal.h"

#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QWidget>

#include <algorithm>

namespace {

int BarExtent(const QWidget* widget) { return widget->style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

} // namespace

CWndScrollBars::CWndScrollBars(CWnd& wnd) : m_wnd(wnd) {}

// The connected lambdas hold this object's address, so the connections must be cut before it goes.
CWndScrollBars::~CWndScrollBars()
{
    // The bars die with the widget, which may outlive this object briefly.
    for (Bar& bar : m_bars)
        if (bar.widget)
            bar.widget->disconnect();
}

// Makes the Qt bar on first use, hidden; the Sync at the end gives it the values SetInfo stored
// before it existed.
QScrollBar* CWndScrollBars::Widget(int nBar)
{
    Bar& bar = m_bars[nBar];
    if (!bar.widget) {
        bar.widget = new QScrollBar(nBar == SB_HORZ ? Qt::Horizontal : Qt::Vertical, m_wnd.GetWidget());
        bar.widget->hide();
        QObject::connect(bar.widget, &QAbstractSlider::actionTriggered, [this, nBar](int action) {
            const CDispatchGuard guard;
            OnAction(nBar, action);
        });
        QObject::connect(bar.widget, &QAbstractSlider::sliderReleased, [this, nBar] {
            const CDispatchGuard guard;
            OnReleased(nBar);
        });
        Sync(nBar);
    }
    return bar.widget;
}

void CWndScrollBars::Show(int nBar, bool show)
{
    for (int which : {SB_HORZ, SB_VERT}) {
        if (nBar != which && nBar != SB_BOTH)
            continue;
        m_bars[which].shown = show;
        // Hiding a bar that has no widget yet does not make one.
        if (show || m_bars[which].widget)
            Widget(which)->setVisible(show);
    }
    Layout();
}

bool CWndScrollBars::IsShown(int nBar) const { return m_bars[nBar].shown; }

// With a range of 0 to 100 and a page of 10 the last position is 91, which shows 91 to 100; a page
// of 0 or 1 leaves it at 100.
int CWndScrollBars::MaxPos(const SCROLLINFO& info) const
{
    // With a page, the position stops where the page reaches the end.
    return std::max(info.nMin, info.nMax - std::max(static_cast<int>(info.nPage) - 1, 0));
}

int CWndScrollBars::SetInfo(int nBar, const SCROLLINFO& info, BOOL)
{
    SCROLLINFO& current = m_bars[nBar].info;
    if (info.fMask & SIF_RANGE) {
        current.nMin = info.nMin;
        current.nMax = std::max(info.nMin, info.nMax);
    }
    // Must follow the range, which limits it: for 0 to 100 a page is at most 101, and then nMin is
    // the one position left.
    if (info.fMask & SIF_PAGE)
        current.nPage = std::min<UINT>(info.nPage, static_cast<UINT>(current.nMax - current.nMin + 1));
    if (info.fMask & SIF_POS)
        current.nPos = info.nPos;
    // Done whatever the mask says, since a new range or page can strand the old position: with 0
    // to 100, a page of 20 and position 95 it becomes 81.
    current.nPos = std::clamp(current.nPos, current.nMin, MaxPos(current));
    Sync(nBar);
    return current.nPos;
}

BOOL CWndScrollBars::GetInfo(int nBar, SCROLLINFO& info, UINT mask) const
{
    const Bar& bar = m_bars[nBar];
    info.fMask = mask;
    if (mask & SIF_RANGE) {
        info.nMin = bar.info.nMin;
        info.nMax = bar.info.nMax;
    }
    if (mask & SIF_PAGE)
        info.nPage = bar.info.nPage;
    if (mask & SIF_POS)
        info.nPos = bar.info.nPos;
    // During a drag this is the thumb's full position, which the message carries cut to 16 bits.
    if (mask & SIF_TRACKPOS)
        info.nTrackPos = bar.tracking && bar.widget ? bar.widget->sliderPosition() : bar.info.nPos;
    return TRUE;
}

void CWndScrollBars::Sync(int nBar)
{
    Bar& bar = m_bars[nBar];
    if (!bar.widget)
        return;
    // Without the blocker, setSliderPosition could raise actionTriggered with SliderMove, and
    // OnAction would take the program's own change for a drag.
    const QSignalBlocker blocker(bar.widget);
    bar.widget->setRange(bar.info.nMin, MaxPos(bar.info));
    bar.widget->setPageStep(std::max<int>(static_cast<int>(bar.info.nPage), 1));
    if (!bar.tracking)
        bar.widget->setSliderPosition(bar.info.nPos);
}

void CWndScrollBars::OnAction(int nBar, int action)
{
    Bar& bar = m_bars[nBar];
    UINT code = SB_ENDSCROLL;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        code = SB_LINEUP;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        code = SB_LINEDOWN;
        break;
    case QAbstractSlider::SliderPageStepSub:
        code = SB_PAGEUP;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        code = SB_PAGEDOWN;
        break;
    case QAbstractSlider::SliderToMinimum:
        code = SB_TOP;
        break;
    case QAbstractSlider::SliderToMaximum:
        code = SB_BOTTOM;
        break;
    case QAbstractSlider::SliderMove:
        code = SB_THUMBTRACK;
        bar.tracking = true;
        break;
    default:
        return;
    }
    QScrollBar* widget = bar.widget;
    // Qt raises the signal with the slider already moved but its value not yet updated, so putting
    // the slider back below cancels Qt's own step.
    const int position = code == SB_THUMBTRACK ? widget->sliderPosition() : bar.info.nPos;
    // The box stays where the window keeps it, except under a dragging thumb.
    if (code != SB_THUMBTRACK)
        widget->setSliderPosition(bar.info.nPos);
    // The message comes last because its handler may destroy the window.
    const HWND hWnd = m_wnd.GetSafeHwnd();
    ::SendMessage(hWnd, nBar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL,
                  MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(position)), 0);
}

void CWndScrollBars::OnReleased(int nBar)
{
    Bar& bar = m_bars[nBar];
    if (!bar.tracking || !bar.widget)
        return;
    // Read before tracking ends: from then on a SetInfo in the handler lets Sync move the thumb.
    const int position = bar.widget->sliderPosition();
    bar.tracking = false;
    const HWND hWnd = m_wnd.GetSafeHwnd();
    const UINT message = nBar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL;
    ::SendMessage(hWnd, message, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(position)), 0);
    if (CWnd::FromHandle(hWnd) != &m_wnd)
        return;
    ::SendMessage(hWnd, message, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    // If the handler set no new position, the thumb goes back to the stored one.
    if (CWnd::FromHandle(hWnd) == &m_wnd)
        Sync(nBar);
}

void CWndScrollBars::Layout()
{
    const QWidget* widget = m_wnd.GetWidget();
    if (!widget)
        return;
    // For a widget of 200 by 100 with both bars 16 thick, the client is 184 by 84: the horizontal
    // bar starts at (0, 84), the vertical one at (184, 0) and the corner at (184, 84).
    const CSize client = ClientSize(CSize(widget->width(), widget->height()));
    const int extent = BarExtent(widget);
    if (m_bars[SB_HORZ].shown && m_bars[SB_HORZ].widget)
        m_bars[SB_HORZ].widget->setGeometry(0, client.cy, client.cx, extent);
    if (m_bars[SB_VERT].shown && m_bars[SB_VERT].widget)
        m_bars[SB_VERT].widget->setGeometry(client.cx, 0, extent, client.cy);
    // The window paints its client area only; the corner has its own face.
    const bool corner = m_bars[SB_HORZ].shown && m_bars[SB_VERT].shown;
    if (corner && !m_pCorner) {
        m_pCorner = new QWidget(m_wnd.GetWidget());
        m_pCorner->setBackgroundRole(QPalette::Button);
        m_pCorner->setAutoFillBackground(true);
        // A click there is on no part of the window, as on the platform's box.
        m_pCorner->setAttribute(Qt::WA_NoMousePropagation);
    }
    if (m_pCorner) {
        m_pCorner->setGeometry(client.cx, client.cy, extent, extent);
        m_pCorner->setVisible(corner);
    }
}

CSize CWndScrollBars::ClientSize(CSize widgetSize) const
{
    const QWidget* widget = m_wnd.GetWidget();
    const int extent = widget ? BarExtent(widget) : 0;
    if (m_bars[SB_VERT].shown)
        widgetSize.cx = std::max<LONG>(widgetSize.cx - extent, 0);
    if (m_bars[SB_HORZ].shown)
        widgetSize.cy = std::max<LONG>(widgetSize.cy - extent, 0);
    return widgetSize;
}
