#pragma once
// CAboutDlg: the About box (dialog 100), run modally by the About command.
// A double click on its icon with Ctrl, Shift and Backspace held shows the
// thank-you dialog (191) first. Owned by its caller; user-interface thread
// only.

#include "platform/win/dialog.h"

class CAboutDlg : public CDialog {
public:
    enum { IDD = 100, IDC_ICON = 1000 };

    explicit CAboutDlg(CWnd* pParent = nullptr);

protected:
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
};
