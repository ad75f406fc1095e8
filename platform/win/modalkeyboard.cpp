#include "modalkeyboard.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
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

QWidget* OnScreen(QWidget* window)
{
    return window && window->isVisible() && !window->isMinimized() ? window : nullptr;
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

void GiveTheKeyboardBack(QWidget* modal)
{
    const QPointer<QWidget> before = Forget(modal);
    // Another window on the screen has the keyboard already.
    if (QWidget* active = QApplication::activeWindow(); active && active != modal && active->isVisible())
        return;
    QWidget* owner = modal->parentWidget() ? modal->parentWidget()->window() : nullptr;
    if (QWidget* next = OnScreen(before) ? before.data() : OnScreen(owner))
        next->activateWindow();
}

} // namespace

void NoteModalWindow(QObject* watched, const QEvent* event)
{
    // What the window system does to a window (an icon made of it and
    // restored) is no coming or going.
    if ((event->type() != QEvent::Show && event->type() != QEvent::Hide) || event->spontaneous() ||
        !watched->isWidgetType())
        return;
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow() || !window->isModal())
        return;
    if (event->type() == QEvent::Show)
        NoteWhoHadTheKeyboard(window);
    else
        GiveTheKeyboardBack(window);
}
