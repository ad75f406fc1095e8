#pragma once
// The "please wait" window the program shows, modeless, while it builds its
// book shelf at start-up. Owned by the caller, who destroys its window once
// the shelf is built. User-interface thread only.

#include "platform/win/dialog.h"

class CInitWaitDlg : public CDialog {
public:
    enum { IDD = 365 };

    explicit CInitWaitDlg(CWnd* pParent = nullptr);

    using CDialog::Create;
    // Opens the dialog modeless.
    BOOL Create(CWnd* pParent = nullptr);

protected:
    // FALSE: no control takes the focus from the window being started.
    BOOL OnInitDialog() override;
    BOOL BuildTemplate(UINT nIDTemplate, QWidget* pDialog) override;
};
