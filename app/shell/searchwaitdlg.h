#pragma once
// CSearchWaitDlg: the "please wait" window (dialog 348) the search shows,
// modeless and without a caption, while it prepares its database. Its
// Cancel button cancels nothing. Made with new by the search, it deletes
// itself once its window is gone. User-interface thread only.

#include "platform/win/dialog.h"

class CSearchWaitDlg : public CDialog {
public:
    enum { IDD = 348 };

    explicit CSearchWaitDlg(CWnd* pParent = nullptr);

    using CDialog::Create;
    BOOL Create(CWnd* pParent = nullptr) { return CDialog::Create(IDD, pParent); }

protected:
    BOOL BuildTemplate(UINT nIDTemplate, QWidget* pDialog) override;
    void OnCancel() override;
    void PostNcDestroy() override;
};
