#pragma once
// A user at the main window's menu bar, for the tests: the menus on the
// way to a command's row open (so that their update handlers run, as
// when the user opens them) and the row is clicked. The command then
// reaches the frame as a click on the row does, through the event loop.

#include "app/shell/mainframe.h"

#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

namespace wintest {

namespace menurowdetail {

// The row of the command in the menu or the menus under it, each menu
// opened on the way; null when there is none.
inline QAction* OpenTo(QMenu* menu, UINT nID)
{
    Q_EMIT menu->aboutToShow();
    for (QAction* action : menu->actions()) {
        if (QMenu* sub = action->menu()) {
            if (QAction* found = OpenTo(sub, nID))
                return found;
        } else if (action->data().isValid() && action->data().toUInt() == nID) {
            return action;
        }
    }
    return nullptr;
}

} // namespace menurowdetail

// Whether the row of the command was there and enabled; it was clicked then.
inline bool ChooseMenuRow(CMainFrame* frame, UINT nID)
{
    auto* window = qobject_cast<QMainWindow*>(frame->GetWidget());
    QMenuBar* bar = window ? window->menuBar() : nullptr;
    if (!bar)
        return false;
    for (QAction* top : bar->actions()) {
        QMenu* menu = top->menu();
        if (!menu)
            continue;
        if (QAction* row = menurowdetail::OpenTo(menu, nID)) {
            if (!row->isEnabled())
                return false;
            row->trigger();
            return true;
        }
    }
    return false;
}

} // namespace wintest
