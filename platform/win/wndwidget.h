#pragma once
// The Qt side of a window: a widget of some Qt class whose events become the
// window's messages. Private to the platform library.
//
// A window that paints itself takes its input: the widget's mouse and key
// events end as its messages and go no further (but for a dialog's Enter
// and Escape, which press its buttons all the same). Frames, dialogs and
// bars keep Qt's own handling after their messages (a dialog's Escape, a
// frame's menu keys).

#include "wndinternal.h"

#include <QtGui/QPaintEvent>
#include <QtWidgets/QWidget>

#include <utility>

class CWndBridge {
public:
    CWndBridge(CWnd* pWnd, bool paintsItself) : m_pWnd(pWnd), m_bPaintsItself(paintsItself) {}
    virtual ~CWndBridge() = default;

    CWnd* Window() const { return m_pWnd; }
    bool PaintsItself() const { return m_bPaintsItself; }
    // A window takes over a widget made without one (a dialog's control).
    void Attach(CWnd* pWnd) { m_pWnd = pWnd; }
    // The window lets go of its widget (it was destroyed, or is being).
    void Detach() { m_pWnd = nullptr; }

protected:
    // Sends the event's message; true when Qt must not handle it further.
    bool TranslateEvent(QWidget* widget, QEvent* event);
    void Paint(QWidget* widget, QPaintEvent* event);
    // The widget is being deleted by Qt (with its parent): the window is
    // destroyed as DestroyWindow would, without deleting the widget.
    void WidgetGone();

    CWnd* m_pWnd;
    const bool m_bPaintsItself;
};

template <class Base>
class CWndWidget : public Base, public CWndBridge {
public:
    template <class... Args>
    CWndWidget(CWnd* pWnd, bool paintsItself, Args&&... args)
        : Base(std::forward<Args>(args)...), CWndBridge(pWnd, paintsItself)
    {
    }
    ~CWndWidget() override { WidgetGone(); }

protected:
    bool event(QEvent* event) override
    {
        const CDispatchGuard guard;
        if (m_pWnd && TranslateEvent(this, event))
            return true;
        return Base::event(event);
    }

    void paintEvent(QPaintEvent* event) override
    {
        if (m_pWnd && m_bPaintsItself)
            Paint(this, event);
        else
            Base::paintEvent(event);
    }
};
