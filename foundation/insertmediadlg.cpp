/*
 * Asks for the CD-ROM with texts the caller may replace between construction and opening: the
 * constructor fills two members with the defaults in CP932, and OnInitDialog shows whatever they
 * then hold.
 */
#include "insertmediadlg.h"

#include "platform/text/cp932.h"

namespace {

constexpr const char* kCaption = "ﾒｯｾｰｼﾞ";
constexpr const char* kMessage = "ｳﾞｨｽﾄﾗｰﾉの CD-ROM を\n挿入してください。";

} // namespace

CInsertMediaDlg::CInsertMediaDlg(CWnd* pParent)
    : CMessageDialog(IDD, pParent, kCaption, kMessage, IDC_MESSAGE, IDI_MEDIA),
      m_strCaption(platform::text::Cp932Literal(kCaption)),
      m_strMessage(platform::text::Cp932Literal(kMessage))
{
}

BOOL CInsertMediaDlg::OnInitDialog()
{
    CMessageDialog::OnInitDialog();
    SetWindowText(m_strCaption);
    SetDlgItemText(IDC_MESSAGE, m_strMessage);
    return TRUE;
}

// What the dialog covered is drawn again.
void CInsertMediaDlg::OnModelessClosed()
{
    // A dialog opened without a parent has nothing to repaint.
    if (m_pParentWnd)
        m_pParentWnd->Invalidate(TRUE);
}
