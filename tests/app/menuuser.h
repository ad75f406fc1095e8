#pragma once
// A person at the main frame: a menu of the menu bar opened as a click
// opens it (its update handlers run first), the row of a command chosen
// there, and a key pressed on the frame's window.

#include "app/shell/mainframe.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

namespace programtest {

// The row of the command on the menu bar, the menus on the way opened;
// null when no menu has one.
inline QAction* MenuRow(CMainFrame* frame, UINT nID)
{
    struct Search {
        UINT nID;
        QAction* In(QMenu* menu) const
        {
            emit menu->aboutToShow();
            for (QAction* action : menu->actions()) {
                if (QMenu* sub = action->menu()) {
                    if (QAction* found = In(sub))
                        return found;
                } else if (!action->isSeparator() && action->data().toUInt() == nID) {
                    return action;
                }
            }
            return nullptr;
        }
    };
    const QMenuBar* bar = static_cast<QMainWindow*>(frame->GetWidget())->menuBar();
    for (QAction* top : bar->actions())
        if (QMenu* menu = top->menu())
            if (QAction* row = Search{nID}.In(menu))
                return row;
    return nullptr;
}

// Chooses the command's row as a click does, and lets the command run:
// false when there is no row or it is grayed.
inline bool ChooseMenuRow(CMainFrame* frame, UINT nID)
{
    QAction* row = MenuRow(frame, nID);
    if (!row || !row->isEnabled())
        return false;
    row->trigger();
    QCoreApplication::sendPostedEvents();
    return true;
}

// A key with its modifiers pressed while the frame is the active window.
inline void PressKey(CMainFrame* frame, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    frame->GetWidget()->activateWindow();
    QCoreApplication::processEvents();
    QTest::keyClick(frame->GetWidget()->windowHandle(), key, modifiers);
    QCoreApplication::sendPostedEvents();
}

} // namespace programtest
