#include "neighbourbars.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

// The controls of template 130, as the frame and the script runner address them.
enum : UINT { kTitleID = 1216, kThemeID = 1217, kMessageID = 1014, kModeButtonID = 1016, kSecondButtonID = 1223 };


} // namespace

BOOL CMessageDialogBar::BuildTemplate(UINT, QWidget* pContent)
{
    auto* layout = new QHBoxLayout(pContent);
    layout->setContentsMargins(4, 2, 4, 2);
    // The template's title and theme are edit fields: a long script path
    // scrolls inside its field instead of widening the frame.
    for (const UINT nID : {kTitleID, kThemeID}) {
        auto* field = new QLineEdit(pContent);
        field->setObjectName(QString::number(nID));
        field->setReadOnly(true);
        layout->addWidget(field);
    }
    auto* message = new QLabel(pContent);
    message->setObjectName(QString::number(kMessageID));
    message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(message, 1);
    auto* mode = new QPushButton(pContent);
    mode->setObjectName(QString::number(kModeButtonID));
    mode->hide();
    layout->addWidget(mode);
    auto* second = new QPushButton(QString::fromUtf8("閉じる"), pContent);
    second->setObjectName(QString::number(kSecondButtonID));
    layout->addWidget(second);
    layout->addStretch();
    return TRUE;
}

void CMessageDialogBar::SetModeButton(BOOL bShow, const char* lpszCaption)
{
    if (CWnd* button = GetDlgItem(kModeButtonID)) {
        button->SetWindowText(lpszCaption);
        button->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    }
}

void CMessageDialogBar::SetTitle(const char* lpszText) { SetDlgItemText(kTitleID, lpszText); }

void CMessageDialogBar::SetTheme(const char* lpszText) { SetDlgItemText(kThemeID, lpszText); }

void CMessageDialogBar::ShowMessage(const char* lpszText) { SetDlgItemText(kMessageID, lpszText); }
