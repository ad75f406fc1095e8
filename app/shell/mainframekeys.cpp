// The main frame's keys: those of its menu rows, and Ctrl+F to the
// search bar's keyword box.

#include "mainframe.h"

#include "mainmenu.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QKeySequence>
#include <QtGui/QShortcut>
#include <QtWidgets/QToolButton>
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
    // The bar lays its boxes out, and shows them, once it shows; a bar
    // shorter than its row keeps what does not fit behind its overflow
    // button, which opens to show it. The box takes the focus after that.
    if (!m_wndSearchBar.IsVisible())
        ShowControlBar(&m_wndSearchBar, TRUE, FALSE);
    QWidget* bar = m_wndSearchBar.GetWidget();
    QTimer::singleShot(0, box, [box, bar = QPointer<QWidget>(bar)] {
        if (!box->isVisible() && bar)
            if (auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
                more->click();
        box->setFocus(Qt::ShortcutFocusReason);
    });
}
