#pragma once
// A user at a pop-up menu, for the tests: the items of the menu as it
// shows (command, text, enabled, checked), and the item of a command
// chosen with the Return key, or the menu closed when none has it.

#include "platform/core/wintypes.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <string>
#include <vector>

namespace wintest {

struct MenuItem {
    UINT id;
    std::string text;
    bool enabled;
    bool checked;
    bool operator==(const MenuItem&) const = default;
};

// Once the next pop-up menu shows: its items noted into shown, then the
// item of the command chosen.
inline void ChooseWhenShown(UINT id, std::vector<MenuItem>& shown)
{
    QTimer::singleShot(0, [id, &shown] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            shown.push_back({action->data().toUInt(), action->text().toStdString(), action->isEnabled(),
                             action->isChecked()});
            if (action->data().toUInt() == id)
                chosen = action;
        }
        if (!chosen) {
            menu->close();
            return;
        }
        menu->setActiveAction(chosen);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(menu, &enter);
    });
}

} // namespace wintest
