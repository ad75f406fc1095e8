#pragma once
// A person at the main frame, or at a dialog with a menu bar: a menu of
// the menu bar opened as a click opens it (its update handlers run first),
// the row of a command chosen there, and a key pressed on the frame's
// window.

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
inline QAction* MenuRow(const QMenuBar* bar, UINT nID)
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
    for (QAction* top : bar ? bar->actions() : QList<QAction*>())
        if (QMenu* menu = top->menu())
            if (QAction* row = Search{nID}.In(menu))
                return row;
    return nullptr;
}

inline QMenuBar* MenuBarOf(CWnd* window)
{
    if (auto* frame = dynamic_cast<CFrameWnd*>(window))
        return static_cast<QMainWindow*>(frame->GetWidget())->menuBar();
    return window->GetWidget()->findChild<QMenuBar*>();
}

inline QAction* MenuRow(CWnd* window, UINT nID) { return MenuRow(MenuBarOf(window), nID); }

// Chooses the command's row as a click does, and lets the command run:
// false when there is no row, or it or the menu bar is grayed.
inline bool ChooseMenuRow(CWnd* window, UINT nID)
{
    const QMenuBar* bar = MenuBarOf(window);
    QAction* row = MenuRow(bar, nID);
    if (!row || !row->isEnabled() || !bar->isEnabled())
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
