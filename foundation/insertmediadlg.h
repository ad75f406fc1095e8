#pragma once
// A message asking for the atlas CD-ROM, modal or modeless. A modeless one
// destroys its own window when closed and has its parent repainted; the
// object stays its caller's. User-interface thread only.

#include "platform/win/dialog.h"

class CInsertMediaDlg : public CDialog {
public:
    enum { IDD = 360, IDC_MESSAGE = 361, IDI_MEDIA = 362 };

    explicit CInsertMediaDlg(CWnd* pParent = nullptr);

    using CDialog::Create;
    // Opens the dialog modeless.
    BOOL Create(CWnd* pParent);
    int DoModal() override;

    // Shown as the window caption and the message when the dialog opens;
    // the dialog's own texts until the caller changes them. CP932.
    CString m_strCaption;
    CString m_strMessage;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL BuildTemplate(UINT nIDTemplate, QWidget* pDialog) override;

private:
    void CloseModeless();

    BOOL m_bModal = FALSE;
};
