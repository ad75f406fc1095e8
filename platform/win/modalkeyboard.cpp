#include "modalkeyboard.h"

#include "windowstack.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <vector>

namespace {

// The modal windows on the screen, each with the window that had the
// keyboard when it came up.
struct ModalWindow {
    QPointer<QWidget> modal;
    QPointer<QWidget> before;
};

std::vector<ModalWindow>& ModalWindows()
{
    static std::vector<ModalWindow> windows;
    return windows;
}

// The window this program last gave the keyboard to, until the window
// system says the keyboard moved: a window that goes before the keyboard
// reached it (the photo's dialog, given the keyboard as its picture went,
// and then closed with it) goes with the keyboard all the same.
QPointer<QWidget>& KeyboardOnItsWayTo()
{
    static QPointer<QWidget> window;
    return window;
}

// Qt takes the keyboard as the window system moves it; a window of
// another program that took it leaves this program none.
bool HasTheKeyboard(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    return (handle && QGuiApplication::focusWindow() == handle) || KeyboardOnItsWayTo() == window;
}

QWidget* NearestOwnerOnScreen(const QWidget* window)
{
    QWidget* owner = OwnerOf(window);
    while (owner && !IsOnScreen(owner))
        owner = OwnerOf(owner);
    return owner;
}

void GiveTheKeyboardTo(QWidget* window)
{
    if (!window)
        return;
    KeyboardOnItsWayTo() = window;
    window->activateWindow();
}

QPointer<QWidget> Forget(const QWidget* modal)
{
    QPointer<QWidget> before;
    std::erase_if(ModalWindows(), [&](const ModalWindow& entry) {
        if (entry.modal == modal)
            before = entry.before;
        return !entry.modal || entry.modal == modal;
    });
    return before;
}

void NoteWhoHadTheKeyboard(QWidget* modal)
{
    Forget(modal);
    QWidget* active = QApplication::activeWindow();
    ModalWindows().push_back({modal, active != modal ? active : nullptr});
}

// Qt has made no window active by the time a window hides; the window
// system's keyboard stays where it was until it says otherwise. A window
// that goes without the keyboard leaves it where it is, with a window of
// this program or of another.
void GiveTheKeyboardBack(QWidget* modal)
{
    const QPointer<QWidget> before = Forget(modal);
    if (HasTheKeyboard(modal))
        GiveTheKeyboardTo(IsOnScreen(before) ? before.data() : NearestOwnerOnScreen(modal));
}

void GiveTheKeyboardToTheOwner(QWidget* window)
{
    if (HasTheKeyboard(window))
        GiveTheKeyboardTo(NearestOwnerOnScreen(window));
}

} // namespace

void NoteWindowComingOrGoing(QObject* watched, const QEvent* event)
{
    // The window system moved the keyboard: to the window it was given,
    // or elsewhere.
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) && watched->isWindowType()) {
        KeyboardOnItsWayTo() = nullptr;
        return;
    }
    // What the window system does to a window (an icon made of it and
    // restored) is no coming or going.
    if ((event->type() != QEvent::Show && event->type() != QEvent::Hide) || event->spontaneous() ||
        !watched->isWidgetType())
        return;
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow())
        return;
    if (!window->isModal()) {
        if (event->type() == QEvent::Hide)
            GiveTheKeyboardToTheOwner(window);
    } else if (event->type() == QEvent::Show) {
        NoteWhoHadTheKeyboard(window);
    } else {
        GiveTheKeyboardBack(window);
    }
}
