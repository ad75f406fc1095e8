#pragma once
// The notifications of a dialog's controls, as the framework's controls sent
// them to their parent: WM_COMMAND with the control's identifier (its
// objectName), the code (BN_CLICKED, EN_CHANGE, CBN_SELCHANGE) and the
// control's handle. Private to the platform library.

#include "winmsg.h"

class QWidget;

// Connects the controls of root (see ControlsOf) that have a numeric
// identifier; their notifications go to hwndNotify.
void ConnectControlNotifications(QWidget* root, HWND hwndNotify);
