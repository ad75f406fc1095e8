#include "insertmediadlg.h"

#include "kivcontrolmodule.h"

#include "platform/win/messagetemplate.h"

namespace control98 {

namespace {

constexpr const char* kCaption = "ﾒｯｾｰｼﾞ";

} // namespace

CInsertMediaDlg::CInsertMediaDlg(CWnd* pParent, CKivControlModule* pModule)
    : CDialog(IDD, pParent), m_pModule(pModule), m_pParent(pParent)
{
}

BOOL CInsertMediaDlg::Create(CWnd* pParent)
{
    m_bModal = FALSE;
    m_pParent = pParent;
    return CDialog::Create(IDD, pParent);
}

int CInsertMediaDlg::DoModal()
{
    m_bModal = TRUE;
    return CDialog::DoModal();
}

// No map window ever sets a title, so an empty one keeps the template's
// caption rather than leaving the dialog without any.
BOOL CInsertMediaDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!m_strTitle.IsEmpty())
        SetWindowText(m_strTitle);
    SetDlgItemText(IDC_MESSAGE, m_strMessage);
    return FALSE;
}

void CInsertMediaDlg::OnOK()
{
    if (m_bModal)
        CDialog::OnOK();
    else
        CloseModeless();
}

void CInsertMediaDlg::OnCancel()
{
    if (m_bModal)
        CDialog::OnCancel();
    else
        CloseModeless();
}

// The medium may be in now: every map control draws again and reloads.
void CInsertMediaDlg::CloseModeless()
{
    DestroyWindow();
    if (m_pModule)
        m_pModule->BroadcastRedraw();
}

BOOL CInsertMediaDlg::BuildTemplate(UINT, QWidget* pDialog)
{
    BuildMessageTemplate(pDialog, kCaption, "", IDC_MESSAGE);
    return TRUE;
}

} // namespace control98
