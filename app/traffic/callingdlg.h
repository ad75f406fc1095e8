#pragma once
// CCallingDlg: dialog 352, shown modally while a voice call placed from a
// search result is up. It ends when the user presses "切断(&C)" (Cancel);
// the caller then ends the call by deleting its line.
// User-interface thread only.

#include "platform/win/dialog.h"

class CCallingDlg : public CDialog {
public:
    enum { IDD = 352 };

    explicit CCallingDlg(CWnd* pParent = nullptr);
};
