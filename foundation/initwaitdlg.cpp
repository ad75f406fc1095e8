/*
 * Builds a one-label start-up wait window in code, from fixed texts; the dialog number goes to the
 * base class, and BuildTemplate ignores the one it receives.
 */
#include "initwaitdlg.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

CInitWaitDlg::CInitWaitDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

BOOL CInitWaitDlg::Create(CWnd* pParent)
{
    return CDialog::Create(IDD, pParent);
}

BOOL CInitWaitDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    return FALSE;
}

BOOL CInitWaitDlg::BuildTemplate(UINT, QWidget* pDialog)
{
    pDialog->setWindowTitle(QStringLiteral("Vistrano98"));
    auto* layout = new QVBoxLayout(pDialog);
    // The label gets no parent here; the dialog's layout hands it over to the dialog.
    layout->addWidget(new QLabel(QString::fromUtf8("ただいま [ ｳﾞｨｽﾄﾗｰﾉ98 ] 初期化をしています。\n"
                                                   "数分かかる場合もありますので、\n"
                                                   "そのまましばらくお待ちください。")));
    return TRUE;
}
