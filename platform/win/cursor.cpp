/*
 * Shows cursors in two independent layers. SetCursor and ShowOwnCursor act on a single widget and
 * record the current handle; the wait cursor is Qt's application-wide override, which hides the
 * widgets' own cursors while it is on. The wait functions and CPromptCursor only adjust counters
 * and leave it to ShowWaitState to derive what to show from them.
 */
#include "cursor.h"

#include "wndinternal.h"

#include "platform/core/handletable.h"

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QWidget>

#include <map>

namespace {

// Cursors live as long as the process; the table stays reachable to the end.
CHandleTable<QCursor>& CursorTable()
{
    static auto* table = new CHandleTable<QCursor>;
    return *table;
}

// The handle last set, even if no window was there to show it.
HCURSOR g_hCurrent = 0;
int g_nWaitCursor = 0;
int g_nPrompts = 0;
bool g_bOverride = false;  // the application's override cursor is ours

// One override cursor of ours stands for the wait cursor, the arrow while
// the user is asked something under it, or nothing.
void ShowWaitState()
{
    // Qt keeps override cursors on a stack, so ours is pushed once, changed in place and popped
    // once. Two nested BeginWaitCursor calls push and then change; the second EndWaitCursor pops.
    if (g_nWaitCursor == 0) {
        if (g_bOverride)
            QGuiApplication::restoreOverrideCursor();
        g_bOverride = false;
        return;
    }
    const QCursor cursor(g_nPrompts > 0 ? Qt::ArrowCursor : Qt::WaitCursor);
    if (g_bOverride)
        QGuiApplication::changeOverrideCursor(cursor);
    else
        QGuiApplication::setOverrideCursor(cursor);
    g_bOverride = true;
}

Qt::CursorShape ShapeOf(UINT nIDCursor)
{
    switch (nIDCursor) {
    case IDC_ARROW:
        return Qt::ArrowCursor;
    case IDC_IBEAM:
        return Qt::IBeamCursor;
    case IDC_WAIT:
        return Qt::WaitCursor;
    case IDC_CROSS:
        return Qt::CrossCursor;
    case IDC_UPARROW:
        return Qt::UpArrowCursor;
    case IDC_SIZENWSE:
        return Qt::SizeFDiagCursor;
    case IDC_SIZENESW:
        return Qt::SizeBDiagCursor;
    case IDC_SIZEWE:
        return Qt::SizeHorCursor;
    case IDC_SIZENS:
        return Qt::SizeVerCursor;
    case IDC_SIZEALL:
        return Qt::SizeAllCursor;
    case IDC_NO:
        return Qt::ForbiddenCursor;
    case IDC_HAND:
        return Qt::PointingHandCursor;
    case IDC_APPSTARTING:
        return Qt::BusyCursor;
    // CustomCursor marks an unknown identifier; LoadStandardCursor turns it into 0.
    default:
        return Qt::CustomCursor;
    }
}

} // namespace

HCURSOR LoadStandardCursor(UINT nIDCursor)
{
    static std::map<UINT, HCURSOR> loaded;
    const Qt::CursorShape shape = ShapeOf(nIDCursor);
    if (shape == Qt::CustomCursor)
        return 0;
    // A new entry starts as 0, meaning not loaded yet. Unknown identifiers have returned above and
    // leave no entry.
    HCURSOR& handle = loaded[nIDCursor];
    if (!handle)
        handle = AddCursor(QCursor(shape));
    return handle;
}

HCURSOR AddCursor(const QCursor& cursor) { return CursorTable().Add(new QCursor(cursor)); }

HCURSOR SetCursor(HCURSOR hCursor)
{
    const HCURSOR previous = g_hCurrent;
    g_hCurrent = hCursor;
    // The window with the capture comes first, since it receives the mouse messages wherever the
    // pointer is.
    const CWnd* window = CWnd::GetCapture();
    if (!window)
        window = CWnd::FromHandle(LastMouseWindow());
    if (QWidget* widget = window ? window->GetWidget() : nullptr) {
        const QCursor* cursor = CursorTable().Lookup(hCursor);
        // A handle without a cursor in the table hides the pointer.
        widget->setCursor(cursor ? *cursor : QCursor(Qt::BlankCursor));
    }
    return previous;
}

HCURSOR GetCursor() { return g_hCurrent; }

void AskForCursor(CWnd* pWnd, UINT message)
{
    const HWND hWnd = pWnd->GetSafeHwnd();
    const CWnd* const capture = CWnd::GetCapture();
    if (capture && capture->GetSafeHwnd() == hWnd)
        return;
    // The low word carries the hit test, the high word the mouse message that prompted the
    // question.
    pWnd->SendMessage(WM_SETCURSOR, hWnd, MAKELPARAM(HTCLIENT, static_cast<WORD>(message)));
}

// Every window class of the program was registered with the arrow. Qt's
// controls keep their own shapes over it (an edit's I-beam).
void ShowOwnCursor(QWidget* widget)
{
    g_hCurrent = LoadStandardCursor(IDC_ARROW);
    // Without a cursor of its own the widget takes its parent's. The attribute test skips widgets
    // that have none set.
    if (widget && widget->testAttribute(Qt::WA_SetCursor))
        widget->unsetCursor();
}

void BeginWaitCursor()
{
    ++g_nWaitCursor;
    ShowWaitState();
}

void EndWaitCursor()
{
    // An unmatched call is ignored, so the depth never drops below zero here.
    if (g_nWaitCursor > 0)
        --g_nWaitCursor;
    ShowWaitState();
}

void RestoreWaitCursor() { ShowWaitState(); }

int WaitCursorDepth() { return g_nWaitCursor; }

// Drops waits left open above a depth noted earlier with WaitCursorDepth: from 3 down to 1 in one
// step. It never raises the depth.
void EndWaitCursorsDownTo(int depth)
{
    if (g_nWaitCursor <= depth)
        return;
    g_nWaitCursor = depth;
    ShowWaitState();
}

CPromptCursor::CPromptCursor()
{
    ++g_nPrompts;
    ShowWaitState();
}

CPromptCursor::~CPromptCursor()
{
    --g_nPrompts;
    // Recomputed from the counters, so a wait that began or ended during the prompt is respected.
    ShowWaitState();
}

BOOL GetCursorPos(POINT* lpPoint)
{
    if (!lpPoint)
        return FALSE;
    const QPoint position = QCursor::pos();
    *lpPoint = POINT{position.x(), position.y()};
    return TRUE;
}
