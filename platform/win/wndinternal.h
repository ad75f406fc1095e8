#pragma once
// Shared inside the platform library's window code only.

#include "wnd.h"

#include "platform/core/handletable.h"

#include <functional>
#include <vector>

class QObject;
class QWidget;

// The process-wide table of window handles.
CHandleTable<CWnd>& WindowTable();

// Calls the window's WindowProc with the message recorded as the current
// one (for Default and GetCurrentMessage). Touches nothing of the window
// afterwards, since the handler may have deleted it.
LRESULT DispatchToWindow(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam);

// Runs done once the messages of the window that are being handled now
// (nested ones included) are over, or at once when none is: an object that
// ends itself from inside one of its own messages lets the rest of that
// message run first.
void AfterWindowMessages(const CWnd* pWnd, std::function<void()> done);

// Handles a message taken from the queue (posted, or a timer's): the
// application's pre-translation, then the window when it still exists; the
// application's idle time starts over afterwards. True when a window got
// the message.
bool DeliverMessage(const MSG& msg);

// Counts the platform's entry points from Qt (events, signals, timers,
// queued messages) that are running. While one runs, a destroyed window's
// widget is deleted later by Qt instead of at once, because the widget
// whose event is being handled may be that widget or inside it.
class CDispatchGuard {
public:
    CDispatchGuard();
    ~CDispatchGuard();
    CDispatchGuard(const CDispatchGuard&) = delete;
    CDispatchGuard& operator=(const CDispatchGuard&) = delete;
    static bool Active();
};

// The window a widget belongs to: its own, or the nearest one above it.
CWnd* WindowOfWidget(QWidget* widget);

// What a box or a standard dialog shows over: the owner's widget, or the
// active window when the owner has none.
QWidget* OwnerWidget(const CWnd* pOwner);

// The widgets inside a window's widget, nearest first, through plain Qt
// containers (group boxes, layout panels) but not into other windows: what
// the window's children were on the original platform.
std::vector<QWidget*> ControlsOf(const QWidget* root);

// The style bits a control's widget was made with (declared in a dialog's
// table or given to a control's Create), kept on the widget for the window
// object that takes it over later; its GetStyle then includes them.
void SetDeclaredStyle(QWidget* control, DWORD dwStyle);

// The window that last had a mouse message, for SetCursor.
HWND LastMouseWindow();
void SetLastMouseWindow(HWND hWnd);
// As the old window system did before each mouse message (the message in
// the high word of lParam): unless the window holds the capture, it is
// asked for its cursor (WM_SETCURSOR), so that a cursor one window set
// lasts only while the pointer is over it. There, no other window had
// mouse messages during a capture.
void AskForCursor(CWnd* pWnd, UINT message);
// The default answer to WM_SETCURSOR: the window's own cursor becomes the
// current one, and its widget shows its own shape again.
void ShowOwnCursor(QWidget* widget);

// The application's event filter (key state, pre-translation, idle), set up
// once the first window is made or the application runs.
void EnsureApplicationHooks();

// Whether the caller runs on the user-interface thread (also when no
// application is made yet). Any thread.
bool IsUserInterfaceThread();

// The nesting of BeginWaitCursor calls, and an end to those begun since
// the nesting was depth: the error barrier ends what a handler that threw
// left on.
int WaitCursorDepth();
void EndWaitCursorsDownTo(int depth);

// While a message box or a standard dialog asks the user, the arrow shows
// even under a wait cursor, which comes back afterwards.
class CPromptCursor {
public:
    CPromptCursor();
    ~CPromptCursor();
    CPromptCursor(const CPromptCursor&) = delete;
    CPromptCursor& operator=(const CPromptCursor&) = delete;
};
