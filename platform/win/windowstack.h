#pragma once
// The top-level windows stacked as the old window system kept them: the
// windows a window owns (made with it as their owner, on the screen and
// not minimised) always above it. A window manager keeps a window that is
// transient for another above that one; without a window manager the X
// server stacks the windows only in the order they are mapped and raised,
// so a window raised alone would cover every window it owns. Raised with
// what it owns, a window's owned windows come up after it, in the order
// they last came up (shown, raised or activated), each with what it owns.
// User-interface thread only.

class QEvent;
class QObject;
class QWidget;

// The top-level window that owns the window: the window of the widget it
// was made with as its owner (a control of that window counts, as the old
// window system had it); null for a window of nobody's.
QWidget* OwnerOf(const QWidget* window);
// The window at the top of the window's owners: the window itself when
// nobody owns it.
const QWidget* TopLevelOwnerOf(const QWidget* window);
// Shown and not minimised.
bool IsOnScreen(const QWidget* window);

// Raises the top-level window, then the windows it owns.
void RaiseWithOwnedWindows(QWidget* window);

// While one lives, the top-level windows that come up leave the keyboard
// where it is: the window manager is told not to give them the focus. For
// the windows the program brings back by itself after its frame has come
// forward, as the frame had the keyboard when they came up before it.
class CComingUpWithoutKeyboard {
public:
    CComingUpWithoutKeyboard();
    ~CComingUpWithoutKeyboard();
    CComingUpWithoutKeyboard(const CComingUpWithoutKeyboard&) = delete;
    CComingUpWithoutKeyboard& operator=(const CComingUpWithoutKeyboard&) = delete;

private:
    const bool m_bOutermost;
};

// Notes a top-level window that comes up (the application's event filter
// hands every event over).
void NoteWindowComingUp(QObject* watched, const QEvent* event);
