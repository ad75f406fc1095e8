#pragma once
// The about box of the map controls of both editions (their AboutBox
// method): the control's name from the module's string table, its version,
// and OK.
// Run modally by the control on the user-interface thread.

#include "platform/win/dialog.h"

class CKivAboutDlg : public CDialog {
public:
    // The dialog template's identifier and the string of the control's name.
    CKivAboutDlg(UINT nIDTemplate, UINT nIDName, CWnd* pParent = nullptr);

protected:
    BOOL BuildTemplate(UINT nIDTemplate, QWidget* pDialog) override;

private:
    UINT m_nIDName;
};
