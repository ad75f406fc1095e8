// The main frame's keys: those of its menu rows, and Ctrl+F to the
// search bar's keyword box.

#include "mainframe.h"

#include "mainmenu.h"

#include <QtCore/QTimer>
#include <QtGui/QKeySequence>
#include <QtGui/QShortcut>
#include <QtWidgets/QWidget>

void CMainFrame::InstallKeys()
{
    InstallAccelerators(this, MainAccelerators());
    if (QWidget* window = GetWidget()) {
        auto* find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), window);
        find->setContext(Qt::WindowShortcut);
        QObject::connect(find, &QShortcut::activated, find, [this] { FocusKeywordBox(); });
    }
}

void CMainFrame::FocusKeywordBox()
{
    QWidget* box = m_wndSearchBar.m_keywordCombo.GetWidget();
    if (!m_wndSearchBar.GetSafeHwnd() || !box)
        return;
    if (m_wndSearchBar.IsVisible()) {
        box->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    // The bar lays its boxes out, and shows them, once it shows: the box
    // can take the focus after that.
    ShowControlBar(&m_wndSearchBar, TRUE, FALSE);
    QTimer::singleShot(0, box, [box] { box->setFocus(Qt::ShortcutFocusReason); });
}
