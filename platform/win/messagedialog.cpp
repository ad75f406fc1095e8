/*
 * Builds a message dialog's controls in code and closes it according to how it was shown. A modal
 * dialog leaves OK and Cancel to CDialog; a modeless one destroys its window and then tells the
 * derived class through OnModelessClosed.
 */
#include "messagedialog.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr int kPictureSize = 32;

} // namespace

// The caption and text are kept as pointers, not copied, so they must outlive the dialog's use of
// them, as literals do.
CMessageDialog::CMessageDialog(UINT nIDTemplate, CWnd* pParent, const char* lpszCaption, const char* lpszText,
                               int nIDText, int nIDPicture)
    : CDialog(nIDTemplate, pParent),
      m_lpszCaption(lpszCaption),
      m_lpszText(lpszText),
      m_nIDText(nIDText),
      m_nIDPicture(nIDPicture)
{
}

BOOL CMessageDialog::Create(CWnd* pParent)
{
    m_pParentWnd = pParent;
    return CDialog::Create(m_nIDTemplate, pParent);
}

void CMessageDialog::OnOK()
{
    if (IsModal())
        return CDialog::OnOK();
    // The window goes first, so OnModelessClosed runs after its destruction; nothing here touches
    // the object after that call.
    DestroyWindow();
    OnModelessClosed();
}

void CMessageDialog::OnCancel()
{
    if (IsModal())
        return CDialog::OnCancel();
    DestroyWindow();
    OnModelessClosed();
}

BOOL CMessageDialog::BuildTemplate(UINT, QWidget* pDialog)
{
    pDialog->setWindowTitle(QString::fromUtf8(m_lpszCaption));
    auto* picture = new QLabel;
    if (m_nIDPicture != 0)
        picture->setObjectName(QString::number(m_nIDPicture));
    picture->setPixmap(pDialog->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(kPictureSize));
    auto* text = new QLabel(QString::fromUtf8(m_lpszText));
    text->setObjectName(QString::number(m_nIDText));
    auto* row = new QHBoxLayout;
    row->addWidget(picture);
    row->addWidget(text, 1);
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QString::number(IDOK));
    ok->setDefault(true);
    auto* layout = new QVBoxLayout(pDialog);
    layout->addLayout(row);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    return TRUE;
}
