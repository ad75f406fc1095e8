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

QWidget* OnScreen(QWidget* window) { return IsOnScreen(window) ? window : nullptr; }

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

void GiveTheKeyboardBack(QWidget* modal)
{
    const QPointer<QWidget> before = Forget(modal);
    // Another window on the screen has the keyboard already.
    if (QWidget* active = QApplication::activeWindow(); active && active != modal && active->isVisible())
        return;
    if (QWidget* next = OnScreen(before) ? before.data() : OnScreen(OwnerOf(modal)))
        next->activateWindow();
}

void GiveTheKeyboardToTheOwner(QWidget* window)
{
    // Qt has made no window active by the time a window hides; the window
    // system's keyboard stays where it was until it says otherwise.
    if (!window->windowHandle() || QGuiApplication::focusWindow() != window->windowHandle())
        return;
    if (QWidget* owner = OnScreen(OwnerOf(window)))
        owner->activateWindow();
}

} // namespace

void NoteWindowComingOrGoing(QObject* watched, const QEvent* event)
{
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
