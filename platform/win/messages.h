#pragma once
// Sending and posting messages by window handle, and messages registered by
// name.
//
// PostMessage may be called from any thread: the message joins one queue on
// the user-interface thread and is handled there in the order of posting,
// after the application's pre-translation; a message for a window that is
// gone by then is dropped. SendMessage handles the message at once on the
// user-interface thread; from another thread it waits until the
// user-interface thread has handled it.

#include "winmsg.h"

#include <memory>

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// Posts a message that carries its own copy of the text: while the message
// is handled its lParam is the copy's address, and the copy goes with the
// message once it is handled or dropped, so a receiver reads the text only
// while handling it and never frees it.
BOOL PostMessageWithText(HWND hWnd, UINT message, WPARAM wParam, const char* lpszText);
// Posts a message whose lParam is a record the receiving window takes over
// (and deletes) when it handles the message. A record no window gets - the
// post fails, or the window is gone before the message is read - is
// deleted here.
BOOL PostMessageWithRecord(HWND hWnd, UINT message, WPARAM wParam, void* pRecord, void (*pfnDelete)(void*));
template <class T>
BOOL PostMessageWithRecord(HWND hWnd, UINT message, WPARAM wParam, std::unique_ptr<T> record)
{
    return PostMessageWithRecord(hWnd, message, wParam, record.release(),
                                 [](void* pRecord) { delete static_cast<T*>(pRecord); });
}
BOOL IsWindow(HWND hWnd);

// While one lives, the posted messages that come up are not handled but
// kept in their order, and posted again when the last one ends: a loop
// that lets the window system work in the middle of an operation (a long
// search painting its wait window) runs no command or data block of the
// program inside the operation. User-interface thread only.
class CHeldPostedMessages {
public:
    CHeldPostedMessages();
    ~CHeldPostedMessages();
    CHeldPostedMessages(const CHeldPostedMessages&) = delete;
    CHeldPostedMessages& operator=(const CHeldPostedMessages&) = delete;
};

// The same number for the same name, compared without regard to case, in
// the range 0xC000 to 0xFFFF; 0 for an empty name or a full range.
// Safe from any thread.
UINT RegisterWindowMessage(const char* lpString);
