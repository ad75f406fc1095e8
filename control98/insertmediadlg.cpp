#include "insertmediadlg.h"

#include "kivcontrolmodule.h"

namespace control98 {

CInsertMediaDlg::CInsertMediaDlg(CWnd* pParent, CKivControlModule* pModule)
    : CMessageDialog(IDD, pParent, "ﾒｯｾｰｼﾞ", "", IDC_MESSAGE), m_pModule(pModule)
{
}

// No map window ever sets a title, so an empty one keeps the template's
// caption rather than leaving the dialog without any.
BOOL CInsertMediaDlg::OnInitDialog()
{
    CMessageDialog::OnInitDialog();
    if (!m_strTitle.IsEmpty())
        SetWindowText(m_strTitle);
    SetDlgItemText(IDC_MESSAGE, m_strMessage);
    return FALSE;
}

// The medium may be in now: every map control draws again and reloads.
void CInsertMediaDlg::OnModelessClosed()
{
    if (m_pModule)
        m_pModule->BroadcastRedraw();
}

} // namespace control98
