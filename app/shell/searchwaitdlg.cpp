/*
 * Builds the wait window's label and centred button in code, without a caption, and deletes the
 * dialog object after its window is destroyed.
 */
#include "searchwaitdlg.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

CSearchWaitDlg::CSearchWaitDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

BOOL CSearchWaitDlg::BuildTemplate(UINT, QWidget* pDialog)
{
    pDialog->setWindowFlag(Qt::FramelessWindowHint);
    auto* layout = new QVBoxLayout(pDialog);
    layout->addWidget(new QLabel(QString::fromUtf8("検索の準備をしています．．．"), pDialog));
    auto* cancel = new QPushButton(QString::fromUtf8("ｷｬﾝｾﾙ"), pDialog);
    cancel->setObjectName(QString::number(IDCANCEL));
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    return TRUE;
}

// The empty override keeps the base's cancel handling from closing the window.
void CSearchWaitDlg::OnCancel() {}

void CSearchWaitDlg::PostNcDestroy() { delete this; }
