#pragma once
// A window's own scroll bars: their range, page and position as the window
// sets them, Qt scroll bars at the right and bottom edges that show them,
// and WM_HSCROLL / WM_VSCROLL with SB_ codes when the user works them.
// As on the original platform, a bar does not move by itself: the window
// answers the message and sets the new position. The bars show and hide
// only when the window says so. Where both show, the square between them
// is the face of the bars, as the platform's size box was. Private to the
// platform library.

#include "wnd.h"

#include <QtCore/QPointer>

class QScrollBar;
class QWidget;

class CWndScrollBars {
public:
    explicit CWndScrollBars(CWnd& wnd);
    ~CWndScrollBars();
    CWndScrollBars(const CWndScrollBars&) = delete;
    CWndScrollBars& operator=(const CWndScrollBars&) = delete;

    // nBar: SB_HORZ, SB_VERT or SB_BOTH.
    void Show(int nBar, bool show);
    bool IsShown(int nBar) const;
    // Returns the position after the change.
    int SetInfo(int nBar, const SCROLLINFO& info, BOOL redraw);
    BOOL GetInfo(int nBar, SCROLLINFO& info, UINT mask) const;
    // Places the bars after the widget changed its size.
    void Layout();
    // The client size of a widget of the given size, without the bars shown.
    CSize ClientSize(CSize widgetSize) const;

private:
    struct Bar {
        SCROLLINFO info{sizeof(SCROLLINFO), 0, 0, 100, 0, 0, 0};
        QScrollBar* widget = nullptr;
        bool shown = false;
        bool tracking = false;
    };

    QScrollBar* Widget(int nBar);
    void Sync(int nBar);
    void OnAction(int nBar, int action);
    void OnReleased(int nBar);
    int MaxPos(const SCROLLINFO& info) const;

    CWnd& m_wnd;
    Bar m_bars[2];
    QPointer<QWidget> m_pCorner;  // a child of the window's widget
};
