#include "kivaboutdlg.h"

#include "platform/text/cp932.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

CKivAboutDlg::CKivAboutDlg(UINT nIDTemplate, UINT nIDName, CWnd* pParent)
    : CDialog(nIDTemplate, pParent), m_nIDName(nIDName)
{
}

BOOL CKivAboutDlg::BuildTemplate(UINT, QWidget* pDialog)
{
    CString name;
    name.LoadString(m_nIDName);
    const QString text = QString::fromStdString(platform::text::Cp932ToUtf8(name.view()));
    pDialog->setWindowTitle(text);
    auto* layout = new QVBoxLayout(pDialog);
    layout->addWidget(new QLabel(text + QStringLiteral("\nVersion 1.0"), pDialog));
    auto* ok = new QPushButton(QStringLiteral("OK"), pDialog);
    ok->setObjectName(QString::number(IDOK));
    ok->setDefault(true);
    layout->addWidget(ok, 0, Qt::AlignRight);
    return TRUE;
}
