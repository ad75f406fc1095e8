#include "controlnotify.h"

#include "wndinternal.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>

namespace {

void Notify(HWND hwndNotify, QWidget* control, int nID, UINT nCode)
{
    const CDispatchGuard guard;
    const CWnd* window = CWnd::FromWidget(control);
    ::SendMessage(hwndNotify, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(nID), static_cast<WORD>(nCode)),
                  static_cast<LPARAM>(window ? window->GetSafeHwnd() : 0));
}

} // namespace

void ConnectControlNotification(QWidget* control, HWND hwndNotify)
{
    bool numeric = false;
    const int nID = control->objectName().toInt(&numeric);
    if (!numeric)
        return;
    const auto notify = [=](UINT nCode) { return [=] { Notify(hwndNotify, control, nID, nCode); }; };
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        QObject::connect(button, &QAbstractButton::clicked, button, notify(BN_CLICKED));
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        QObject::connect(edit, &QLineEdit::textChanged, edit, notify(EN_CHANGE));
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(control)) {
        QObject::connect(text, &QPlainTextEdit::textChanged, text, notify(EN_CHANGE));
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        QObject::connect(combo, &QComboBox::activated, combo, notify(CBN_SELCHANGE));
        if (QLineEdit* edit = combo->lineEdit())
            QObject::connect(edit, &QLineEdit::textEdited, combo, notify(CBN_EDITCHANGE));
    } else if (auto* list = qobject_cast<QListWidget*>(control)) {
        QObject::connect(list, &QListWidget::itemSelectionChanged, list, notify(LBN_SELCHANGE));
        QObject::connect(list, &QListWidget::itemDoubleClicked, list, notify(LBN_DBLCLK));
    }
}

void ConnectControlNotifications(QWidget* root, HWND hwndNotify)
{
    for (QWidget* control : ControlsOf(root))
        ConnectControlNotification(control, hwndNotify);
}
