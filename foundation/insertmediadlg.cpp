#include "insertmediadlg.h"

#include "platform/text/cp932.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr const char* kCaption = "ﾒｯｾｰｼﾞ";
constexpr const char* kMessage = "ｳﾞｨｽﾄﾗｰﾉの CD-ROM を\n挿入してください。";
constexpr int kIconSize = 32;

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
    pDialog->setWindowTitle(QString::fromUtf8(kCaption));
    auto* icon = new QLabel;
    icon->setObjectName(QString::number(IDI_MEDIA));
    icon->setPixmap(pDialog->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(kIconSize));
    auto* message = new QLabel(QString::fromUtf8(kMessage));
    message->setObjectName(QString::number(IDC_MESSAGE));
    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addWidget(message, 1);
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QString::number(IDOK));
    ok->setDefault(true);
    auto* layout = new QVBoxLayout(pDialog);
    layout->addLayout(row);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    return TRUE;
}
