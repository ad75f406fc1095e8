#pragma once
// Cursors by 32-bit handle. SetCursor shows a cursor over the window that
// holds the capture, or else over the window that last had a mouse message.
// Each mouse message to a window that does not hold the capture is
// preceded by WM_SETCURSOR to it: unless it or a parent answers TRUE, its
// own cursor (the arrow) becomes the current one again.
// The wait cursor covers every window while it is on; calls nest. While a
// message box or a standard dialog asks the user under it, the arrow shows,
// and the wait cursor comes back afterwards by itself.
// User-interface thread only.

#include "winmsg.h"

class QCursor;

enum : UINT {
    IDC_ARROW = 32512,
    IDC_IBEAM = 32513,
    IDC_WAIT = 32514,
    IDC_CROSS = 32515,
    IDC_UPARROW = 32516,
    IDC_SIZENWSE = 32642,
    IDC_SIZENESW = 32643,
    IDC_SIZEWE = 32644,
    IDC_SIZENS = 32645,
    IDC_SIZEALL = 32646,
    IDC_NO = 32648,
    IDC_HAND = 32649,
    IDC_APPSTARTING = 32650,
};

// A system cursor; 0 for an unknown identifier. The same handle each time.
HCURSOR LoadStandardCursor(UINT nIDCursor);
// A handle for a cursor made from an image (cursor resources); kept for the
// life of the process, as loaded resources were.
HCURSOR AddCursor(const QCursor& cursor);

// Returns the cursor shown before.
HCURSOR SetCursor(HCURSOR hCursor);
HCURSOR GetCursor();
// The mouse position on the screen.
BOOL GetCursorPos(POINT* lpPoint);

void BeginWaitCursor();
void EndWaitCursor();
// Shows the wait cursor again, when it is on, after something else changed
// the application's cursor.
void RestoreWaitCursor();

class CWaitCursor {
public:
    CWaitCursor() { BeginWaitCursor(); }
    ~CWaitCursor() { EndWaitCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore() { RestoreWaitCursor(); }
};
