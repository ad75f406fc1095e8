/*
 * Turns the signals and events of Qt controls into window messages for a parent. For WM_COMMAND,
 * ConnectControlNotification picks the signals by the control's class and fixes the target handle
 * and identifier at that moment; later signals end in Notify. Small event filters, owned by their
 * controls, cover what signals don't tell: focus, the closing of a combo box's list, and whether a
 * list change came from the user. NotifyParent and SendToParent connect nothing and look the
 * parent up at each call.
 */
#include "controlnotify.h"

#include "wndinternal.h"

#include <QtCore/QEvent>
#include <QtCore/QMetaObject>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>

namespace {

// The identifier travels in the low word of wParam and the code in the high word, so only 16 bits
// of each arrive. The handle in lParam is 0 for a control without a window object.
void Notify(HWND hwndNotify, QWidget* control, int nID, UINT nCode)
{
    const CDispatchGuard guard;
    const CWnd* window = CWnd::FromWidget(control);
    ::SendMessage(hwndNotify, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(nID), static_cast<WORD>(nCode)),
                  static_cast<LPARAM>(window ? window->GetSafeHwnd() : 0));
}

bool IsInput(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
        return true;
    default:
        return false;
    }
}

// Qt tells of every change of a list's selection and checks, whoever made
// it; the platform told only of the user's. A change counts as the user's
// while an input event of the list is handled: from the event until the
// event loop runs again.
class CUserChangeWatch : public QObject {
public:
    explicit CUserChangeWatch(QListWidget* list) : QObject(list)
    {
        // Both are watched because a scrolling view gets its keys itself but its mouse events on
        // the viewport.
        list->installEventFilter(this);
        list->viewport()->installEventFilter(this);
    }

    bool ByUser() const { return m_bInput; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The first input event sets the flag and queues its reset, so selection signals raised
        // while the event is handled still find it set. Further events before the reset queue
        // nothing more. The reset is dropped if the watch is deleted first.
        if (IsInput(event) && !m_bInput) {
            m_bInput = true;
            QMetaObject::invokeMethod(this, [this] { m_bInput = false; }, Qt::QueuedConnection);
        }
        // False lets the event go on to the list; the watch only observes.
        return false;
    }

private:
    bool m_bInput = false;
};

// The window a control notifies: the nearest window above it.
CWnd* NotifyTarget(QWidget* control)
{
    const CWnd* window = CWnd::FromWidget(control);
    return window ? window->GetParent() : nullptr;
}

// An edit tells its parent when it gains and loses the keyboard focus.
class CEditFocusWatch : public QObject {
public:
    CEditFocusWatch(QWidget* edit, HWND hwndNotify, int nID) : QObject(edit), m_hwndNotify(hwndNotify), m_nID(nID)
    {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // An event filter runs before the edit handles the event, so the parent is told before the
        // edit has acted on the focus change.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            Notify(m_hwndNotify, static_cast<QWidget*>(watched), m_nID,
                   event->type() == QEvent::FocusIn ? EN_SETFOCUS : EN_KILLFOCUS);
        return false;
    }

private:
    HWND m_hwndNotify;
    int m_nID;
};

void ConnectList(QListWidget* list, HWND hwndNotify, int nID)
{
    // The watch is also the context of the connections below, so they end with it and the captured
    // pointer is not used after its deletion.
    auto* watch = new CUserChangeWatch(list);
    QObject::connect(list, &QListWidget::itemSelectionChanged, watch, [=] {
        if (watch->ByUser())
            Notify(hwndNotify, list, nID, LBN_SELCHANGE);
    });
    // Needs no ByUser test, as this signal comes from a mouse double click and not from program
    // calls.
    QObject::connect(list, &QListWidget::itemDoubleClicked, watch, [=] { Notify(hwndNotify, list, nID, LBN_DBLCLK); });
    // Qt sends itemChanged for any data of an item, its text included. The tests keep to changes
    // during the user's input on items with a check box.
    QObject::connect(list, &QListWidget::itemChanged, watch, [=](const QListWidgetItem* item) {
        if (watch->ByUser() && (item->flags() & Qt::ItemIsUserCheckable))
            Notify(hwndNotify, list, nID, CLBN_CHKCHANGE);
    });
}

// A combo box's list closed: told once the closing is done, as the list
// gives the focus back to its box first.
class CCloseUpWatch : public QObject {
public:
    CCloseUpWatch(QComboBox* combo, HWND hwndNotify, int nID)
        : QObject(combo), m_combo(combo), m_hwndNotify(hwndNotify), m_nID(nID)
    {
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Queued, so that the parent hears of it after the hide event has been fully handled; a
        // box deleted in between takes the watch and the pending call with it.
        if (event->type() == QEvent::Hide)
            QMetaObject::invokeMethod(this, [this] { Notify(m_hwndNotify, m_combo, m_nID, CBN_CLOSEUP); },
                                      Qt::QueuedConnection);
        return false;
    }

private:
    QComboBox* m_combo;
    HWND m_hwndNotify;
    int m_nID;
};

void ConnectCombo(QComboBox* combo, HWND hwndNotify, int nID)
{
    // The view sits in a container widget that Qt shows and hides as the drop-down, so it is the
    // container's Hide that marks the closing.
    if (QWidget* popup = combo->view() ? combo->view()->parentWidget() : nullptr)
        popup->installEventFilter(new CCloseUpWatch(combo, hwndNotify, nID));
    // Unlike currentIndexChanged, activated comes only from the user's choice, and also when the
    // line already selected is chosen again.
    QObject::connect(combo, &QComboBox::activated, combo, [=] { Notify(hwndNotify, combo, nID, CBN_SELCHANGE); });
    // For the same reason this is textEdited, which setText does not raise, where a plain edit
    // uses textChanged. A drop-down list has no line edit to connect.
    if (QLineEdit* edit = combo->lineEdit())
        QObject::connect(edit, &QLineEdit::textEdited, combo, [=] { Notify(hwndNotify, combo, nID, CBN_EDITCHANGE); });
}

} // namespace

void ConnectControlNotification(QWidget* control, HWND hwndNotify)
{
    bool numeric = false;
    // An objectName of "1001" gives 1001; an empty or worded name is not numeric and leaves the
    // control unconnected. The number is captured here, so renaming the control later changes
    // nothing. A second call for the same control would add a second set of connections and double
    // its messages.
    const int nID = control->objectName().toInt(&numeric);
    if (!numeric)
        return;
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        QObject::connect(button, &QAbstractButton::clicked, button, [=] { Notify(hwndNotify, button, nID, BN_CLICKED); });
    else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        QObject::connect(edit, &QLineEdit::textChanged, edit, [=] { Notify(hwndNotify, edit, nID, EN_CHANGE); });
        // Not leaked: the watch makes itself a child of the edit and is deleted with it.
        new CEditFocusWatch(edit, hwndNotify, nID);
    }
    else if (auto* text = qobject_cast<QPlainTextEdit*>(control))
        QObject::connect(text, &QPlainTextEdit::textChanged, text, [=] { Notify(hwndNotify, text, nID, EN_CHANGE); });
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        ConnectCombo(combo, hwndNotify, nID);
    else if (auto* list = qobject_cast<QListWidget*>(control))
        ConnectList(list, hwndNotify, nID);
}

void ConnectControlNotifications(QWidget* root, HWND hwndNotify)
{
    for (QWidget* control : ControlsOf(root))
        ConnectControlNotification(control, hwndNotify);
}

LRESULT NotifyParent(QWidget* control, UINT code, NMHDR& header)
{
    const CDispatchGuard guard;
    const CWnd* window = CWnd::FromWidget(control);
    CWnd* parent = NotifyTarget(control);
    if (!window || !parent)
        return 0;
    // Overwrites whatever the caller had in these three fields; the rest of a longer record
    // reaches the parent untouched through the pointer in lParam.
    header.hwndFrom = window->GetSafeHwnd();
    header.idFrom = static_cast<UINT_PTR>(window->GetDlgCtrlID());
    header.code = code;
    return parent->SendMessage(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

LRESULT SendToParent(QWidget* control, UINT message, WPARAM wParam)
{
    const CDispatchGuard guard;
    const CWnd* window = CWnd::FromWidget(control);
    CWnd* parent = NotifyTarget(control);
    return window && parent ? parent->SendMessage(message, wParam, static_cast<LPARAM>(window->GetSafeHwnd())) : 0;
}
