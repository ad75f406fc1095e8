#pragma once
// CPhoneNumberUpdateDlg: the dialog 356 that asks whether telephone numbers
// of the Osaka 06 area are shown in their new four-digit exchange form.
// Mode 0 is the notice at start, with the option not to show it again;
// any other mode is the menu's command, without it. The caller sets the
// choice and the show-again flag before DoModal and reads them after.
// User-interface thread only.

#include "platform/win/dialog.h"

class CPhoneNumberUpdateDlg : public CDialog {
    DECLARE_COMMAND_MAP()
public:
    enum { IDD = 356, IDC_UPDATE = 1311, IDC_KEEP = 1312, IDC_DONT_SHOW = 1313 };

    CPhoneNumberUpdateDlg(CWnd* pParent, int nMode);

    BOOL OnInitDialog() override;

    // 1: the numbers take the four-digit form.
    int m_nChoice = 0;
    // 1: the notice shows at start.
    int m_nShowAgain = 1;

private:
    void OnUpdate() { m_nChoice = 1; }
    void OnKeep() { m_nChoice = 0; }
    void OnDontShow() { m_nShowAgain = m_nShowAgain == 1 ? 0 : 1; }

    int m_nMode;
};
