// The application-wide event filter: it records the key and button state for
// GetKeyState, lets the application pre-translate every input message
// before any widget sees it (so a key or click can close a splash window
// and still reach the focused control), and starts the idle time over
// after input; and it has the window that holds a plain Qt widget asked for
// the cursor when the mouse is over the widget; and it notes the order in
// which the top-level windows come up (windowstack.h) and the windows that
// come and go with the keyboard (modalkeyboard.h). Input that a program
// sends straight to a widget, not through its window, is not pre-translated.

#include "errorbarrier.h"
#include "keyboard.h"
#include "modalkeyboard.h"
#include "mouseflags.h"
#include "winapp.h"
#include "windowstack.h"
#include "wndinternal.h"
#include "wndwidget.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QCursor>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace {

void NoteModifiers(Qt::KeyboardModifiers modifiers)
{
    SetKeyDown(VK_SHIFT, modifiers & Qt::ShiftModifier);
    SetKeyDown(VK_CONTROL, modifiers & Qt::ControlModifier);
    SetKeyDown(VK_MENU, modifiers & Qt::AltModifier);
}

void NoteButtons(Qt::MouseButtons buttons)
{
    SetKeyDown(VK_LBUTTON, buttons & Qt::LeftButton);
    SetKeyDown(VK_RBUTTON, buttons & Qt::RightButton);
    SetKeyDown(VK_MBUTTON, buttons & Qt::MiddleButton);
}

UINT InputMessage(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<const QKeyEvent*>(event);
        return key->modifiers() & Qt::AltModifier ? WM_SYSKEYDOWN : WM_KEYDOWN;
    }
    case QEvent::KeyRelease: {
        const auto* key = static_cast<const QKeyEvent*>(event);
        return key->modifiers() & Qt::AltModifier ? WM_SYSKEYUP : WM_KEYUP;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        switch (static_cast<const QMouseEvent*>(event)->button()) {
        case Qt::LeftButton:
            return event->type() == QEvent::MouseButtonPress ? WM_LBUTTONDOWN : WM_LBUTTONDBLCLK;
        case Qt::RightButton:
            return event->type() == QEvent::MouseButtonPress ? WM_RBUTTONDOWN : WM_RBUTTONDBLCLK;
        case Qt::MiddleButton:
            return event->type() == QEvent::MouseButtonPress ? WM_MBUTTONDOWN : WM_MBUTTONDBLCLK;
        default:
            return 0;
        }
    case QEvent::MouseButtonRelease:
        switch (static_cast<const QMouseEvent*>(event)->button()) {
        case Qt::LeftButton:
            return WM_LBUTTONUP;
        case Qt::RightButton:
            return WM_RBUTTONUP;
        case Qt::MiddleButton:
            return WM_MBUTTONUP;
        default:
            return 0;
        }
    case QEvent::Wheel:
        return WM_MOUSEWHEEL;
    default:
        return 0;
    }
}

// The widget a window-system event of a top-level window goes to.
QWidget* TargetWidget(const QWindow* window, const QEvent* event)
{
    QWidget* topLevel = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowHandle() == window)
            topLevel = widget;
    if (!topLevel)
        return nullptr;
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        QWidget* focus = QApplication::focusWidget();
        return focus && focus->window() == topLevel ? focus : topLevel;
    }
    const QPoint point = static_cast<const QSinglePointEvent*>(event)->position().toPoint();
    QWidget* child = topLevel->childAt(point);
    return child ? child : topLevel;
}

// A plain Qt widget (a frame's menu bar, a dialog's button) has no mouse
// messages of its own: the window that holds it is asked for the cursor in
// its stead, as the old window system asked over every window and every
// menu bar. A window's own widget asks as its messages go out.
void AskForCursorOver(QWidget* widget, const QEvent* event)
{
    UINT message = 0;
    switch (event->type()) {
    case QEvent::MouseMove:
        message = WM_MOUSEMOVE;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        message = InputMessage(event);
        break;
    default:
        return;
    }
    if (message == 0 || dynamic_cast<CWndBridge*>(widget))
        return;
    if (CWnd* window = WindowOfWidget(widget)) {
        const CDispatchGuard guard;
        AskForCursor(window, message);
    }
}

// Watches the top-level windows of the window system, which see each input
// event exactly once before Qt hands it to a widget, and the mouse over
// plain widgets.
class CApplicationHooks : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched->isWidgetType())
            AskForCursorOver(static_cast<QWidget*>(watched), event);
        NoteWindowComingUp(watched, event);
        NoteWindowComingOrGoing(watched, event);
        const UINT message = InputMessage(event);
        if (message == 0 || !watched->isWindowType())
            return false;
        const CDispatchGuard guard;
        MSG msg{0, message, 0, 0, 0, {0, 0}};
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<const QKeyEvent*>(event);
            NoteModifiers(key->modifiers());
            msg.wParam = VirtualKeyFromQtKey(key->key(), key->modifiers() & Qt::KeypadModifier);
            SetKeyDown(static_cast<UINT>(msg.wParam), event->type() == QEvent::KeyPress);
        } else {
            const auto* pointer = static_cast<const QSinglePointEvent*>(event);
            NoteModifiers(pointer->modifiers());
            NoteButtons(pointer->buttons());
            msg.wParam = MouseFlags(pointer->buttons(), pointer->modifiers());
        }
        msg.time = static_cast<DWORD>(static_cast<const QInputEvent*>(event)->timestamp());
        QWidget* target = TargetWidget(static_cast<QWindow*>(watched), event);
        const CWnd* window = target ? WindowOfWidget(target) : nullptr;
        msg.hwnd = window ? window->GetSafeHwnd() : 0;
        const QPoint cursor = QCursor::pos();
        msg.pt = CPoint(cursor.x(), cursor.y());
        if (target && event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) {
            const QPoint local = target->mapFromGlobal(
                static_cast<const QSinglePointEvent*>(event)->globalPosition().toPoint());
            msg.lParam = MAKELPARAM(static_cast<WORD>(local.x()), static_cast<WORD>(local.y()));
        }
        CWinApp* app = AfxGetApp();
        if (!app)
            return false;
        BOOL swallowed = FALSE;
        AfxCallHandler([&] { swallowed = app->PreTranslateMessage(&msg); });
        if ((app = AfxGetApp()) != nullptr)
            app->RestartIdle();
        return swallowed;
    }
};

} // namespace

void EnsureApplicationHooks()
{
    static QPointer<CApplicationHooks> hooks;
    QCoreApplication* app = QCoreApplication::instance();
    if (hooks || !app)
        return;
    hooks = new CApplicationHooks;
    hooks->setParent(app);
    app->installEventFilter(hooks);
}
