#pragma once
// The about box of the map controls of both editions (their AboutBox
// method): the control's name from the module's string table, its version,
// and OK.
// Run modally by the control on the user-interface thread.

#include "platform/win/dialog.h"

class CKivAboutDlg : public CDialog {
public:
    // The dialog template's identifier and the string of the control's name.
    // With a version the box is captioned "About <name>" and reads
    // "<name>, Version <version>" over a line of rights; without one it is
    // captioned with the name and reads the name over "Version 1.0".
    CKivAboutDlg(UINT nIDTemplate, UINT nIDName, CWnd* pParent = nullptr, const char* version = nullptr);

protected:
    BOOL BuildTemplate(UINT nIDTemplate, QWidget* pDialog) override;

private:
    UINT m_nIDName;
    const char* m_pszVersion;
};
