/*
 * Lays out an about box in code around a name loaded from the string table; whether the
 * constructor was given a version decides between two captions and texts.
 */
#include "kivaboutdlg.h"

#include "platform/text/cp932.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

// Only the version's pointer is kept, so its text must live until BuildTemplate has run.
CKivAboutDlg::CKivAboutDlg(UINT nIDTemplate, UINT nIDName, CWnd* pParent, const char* version)
    : CDialog(nIDTemplate, pParent), m_nIDName(nIDName), m_pszVersion(version)
{
}

BOOL CKivAboutDlg::BuildTemplate(UINT, QWidget* pDialog)
{
    CString name;
    name.LoadString(m_nIDName);
    // The string table's text is CP932 and reaches Qt by way of UTF-8; the version is taken as
    // UTF-8 already.
    const QString text = QString::fromStdString(platform::text::Cp932ToUtf8(name.view()));
    auto* layout = new QVBoxLayout(pDialog);
    if (m_pszVersion) {
        pDialog->setWindowTitle(QStringLiteral("About ") + text);
        layout->addWidget(new QLabel(text + QStringLiteral(", Version ") + QString::fromUtf8(m_pszVersion), pDialog));
        layout->addWidget(new QLabel(QStringLiteral("All rights reserved."), pDialog));
    } else {
        pDialog->setWindowTitle(text);
        layout->addWidget(new QLabel(text + QStringLiteral("\nVersion 1.0"), pDialog));
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), pDialog);
    ok->setObjectName(QString::number(IDOK));
    ok->setDefault(true);
    layout->addWidget(ok, 0, Qt::AlignRight);
    return TRUE;
}
