#include "insertmediadlg.h"

#include "platform/text/cp932.h"
#include "platform/win/messagetemplate.h"

namespace {

constexpr const char* kCaption = "ﾒｯｾｰｼﾞ";
constexpr const char* kMessage = "ｳﾞｨｽﾄﾗｰﾉの CD-ROM を\n挿入してください。";

} // namespace

CInsertMediaDlg::CInsertMediaDlg(CWnd* pParent)
    : CDialog(IDD, pParent),
      m_strCaption(platform::text::Cp932Literal(kCaption)),
      m_strMessage(platform::text::Cp932Literal(kMessage))
{
}

BOOL CInsertMediaDlg::Create(CWnd* pParent)
{
    m_pParentWnd = pParent;
    m_bModal = FALSE;
    return CDialog::Create(IDD, pParent);
}

int CInsertMediaDlg::DoModal()
{
    m_bModal = TRUE;
    return CDialog::DoModal();
}

BOOL CInsertMediaDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(m_strCaption);
    SetDlgItemText(IDC_MESSAGE, m_strMessage);
    return TRUE;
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

void CInsertMediaDlg::CloseModeless()
{
    DestroyWindow();
    // What the dialog covered is drawn again.
    if (m_pParentWnd)
        m_pParentWnd->Invalidate(TRUE);
}

BOOL CInsertMediaDlg::BuildTemplate(UINT, QWidget* pDialog)
{
    BuildMessageTemplate(pDialog, kCaption, kMessage, IDC_MESSAGE, IDI_MEDIA);
    return TRUE;
}
