#pragma once
// The parent window of the control tests: it notes the notifications its
// controls send (WM_NOTIFY codes, WM_COMMAND, WM_HSCROLL, WM_VSCROLL) and
// answers WM_NOTIFY as the test says. Also clicks and key strokes on a
// control's widgets.

#include "support/widgetinput.h"
#include "support/winsupport.h"

#include "platform/win/wnd.h"

#include <QtWidgets/QAbstractItemView>

#include <functional>
#include <vector>

namespace wintest {

class CControlHost : public CWnd {
public:
    BOOL CreateHost() { return CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 50, 50, 400, 300, 0, 0); }

    std::function<LRESULT(NMHDR*)> m_answer;
    std::vector<UINT> m_codes;
    std::vector<Message> m_messages;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NOTIFY) {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            m_codes.push_back(header->code);
            return m_answer ? m_answer(header) : 0;
        }
        if (message == WM_COMMAND || message == WM_HSCROLL || message == WM_VSCROLL)
            m_messages.push_back({message, wParam, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

inline void Click(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    SendMouse(widget, QEvent::MouseButtonPress, button, button, at);
    SendMouse(widget, QEvent::MouseButtonRelease, button, Qt::NoButton, at);
}

// The centre of a control's client rectangle, in its viewport.
inline QPoint InViewport(const CWnd& control, const RECT& client)
{
    const auto* view = static_cast<const QAbstractItemView*>(control.GetWidget());
    return view->viewport()->mapFrom(view, QPoint((client.left + client.right) / 2, (client.top + client.bottom) / 2));
}

inline QWidget* ViewportOf(const CWnd& control)
{
    return static_cast<const QAbstractItemView*>(control.GetWidget())->viewport();
}

// Characters typed one by one, as a user types them.
inline void Type(QWidget* widget, const QString& text)
{
    for (const QChar ch : text) {
        QKeyEvent down(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(widget, &down);
    }
}

} // namespace wintest
