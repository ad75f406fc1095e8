#include "controlnotify.h"

#include "wndinternal.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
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

void ConnectControlNotifications(QWidget* root, HWND hwndNotify)
{
    for (QWidget* control : ControlsOf(root)) {
        bool numeric = false;
        const int nID = control->objectName().toInt(&numeric);
        if (!numeric)
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            QObject::connect(button, &QAbstractButton::clicked, button,
                             [=] { Notify(hwndNotify, button, nID, BN_CLICKED); });
        else if (auto* edit = qobject_cast<QLineEdit*>(control))
            QObject::connect(edit, &QLineEdit::textChanged, edit, [=] { Notify(hwndNotify, edit, nID, EN_CHANGE); });
        else if (auto* text = qobject_cast<QPlainTextEdit*>(control))
            QObject::connect(text, &QPlainTextEdit::textChanged, text,
                             [=] { Notify(hwndNotify, text, nID, EN_CHANGE); });
        else if (auto* combo = qobject_cast<QComboBox*>(control))
            QObject::connect(combo, &QComboBox::activated, combo,
                             [=] { Notify(hwndNotify, combo, nID, CBN_SELCHANGE); });
    }
}
