#pragma once
// The notifications of controls, as the framework's controls sent them to
// their parent: WM_COMMAND with the control's identifier (its objectName),
// the code (BN_CLICKED, EN_CHANGE, EN_SETFOCUS, EN_KILLFOCUS, CBN_SELCHANGE,
// CBN_EDITCHANGE, CBN_CLOSEUP, LBN_SELCHANGE, LBN_DBLCLK, CLBN_CHKCHANGE) and
// the control's handle; and
// WM_NOTIFY with a record that begins with an NMHDR. As there, an edit
// tells of every change of its text, a combo box and a list box only of
// what the user chose or typed. Private to the platform library.

#include "winmsg.h"

class QWidget;

// Connects the controls of root (see ControlsOf) that have a numeric
// identifier; their notifications go to hwndNotify.
void ConnectControlNotifications(QWidget* root, HWND hwndNotify);
// The same for one control.
void ConnectControlNotification(QWidget* control, HWND hwndNotify);

// Sends WM_NOTIFY to the control's parent window, with the header's
// sender, identifier and code filled in; the parent's answer (0 when the
// control has no parent window). The handler may delete the control's
// items or destroy its window (the widget is then deleted only later), so
// the caller checks what it still holds afterwards.
LRESULT NotifyParent(QWidget* control, UINT code, NMHDR& header);

// Sends a message with the control's handle in lParam (WM_HSCROLL,
// WM_VSCROLL) to its parent window; the parent's answer, 0 without one.
LRESULT SendToParent(QWidget* control, UINT message, WPARAM wParam);
