#pragma once
// The notifications of a dialog's controls, as the framework's controls sent
// them to their parent: WM_COMMAND with the control's identifier (its
// objectName), the code (BN_CLICKED, EN_CHANGE, CBN_SELCHANGE,
// CBN_EDITCHANGE, LBN_SELCHANGE, LBN_DBLCLK) and the control's handle.
// As there, an edit tells of every change of its text, a combo box only of
// what the user chose or typed; a list box tells of every change of its
// selection, so code that selects blocks the list's signals meanwhile.
// Private to the platform library.

#include "winmsg.h"

class QWidget;

// Connects the controls of root (see ControlsOf) that have a numeric
// identifier; their notifications go to hwndNotify.
void ConnectControlNotifications(QWidget* root, HWND hwndNotify);
// The same for one control that has a numeric identifier.
void ConnectControlNotification(QWidget* control, HWND hwndNotify);
