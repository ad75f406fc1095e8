#pragma once
// A message asking for the atlas CD-ROM, modal or modeless. A modeless one
// destroys its own window when closed and has its parent repainted; the
// object stays its caller's. User-interface thread only.

#include "platform/win/messagedialog.h"

class CInsertMediaDlg : public CMessageDialog {
public:
    enum { IDD = 360, IDC_MESSAGE = 361, IDI_MEDIA = 362 };

    explicit CInsertMediaDlg(CWnd* pParent = nullptr);

    // Shown as the window caption and the message when the dialog opens;
    // the dialog's own texts until the caller changes them. CP932.
    CString m_strCaption;
    CString m_strMessage;

protected:
    BOOL OnInitDialog() override;
    void OnModelessClosed() override;
};
