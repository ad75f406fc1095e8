// The map-server wizard's command: its menu item, tool-bar button and
// Ctrl+W.

#include "mainframe.h"

#include "kivdoc.h"
#include "resourceids.h"

#include "platform/win/cmdui.h"

#include <QtGui/QKeySequence>
#include <QtGui/QShortcut>
#include <QtWidgets/QWidget>

void CMainFrame::OnScriptWizard()
{
    auto* doc = dynamic_cast<CKivDoc*>(GetActiveDocument());
    // The accelerator comes here whatever the command's state.
    if (!doc || m_wizard.IsRunning())
        return;
    doc->CloseScriptFile();
    m_wizard.SetHost(&doc->m_wizardHost);
    m_wizard.Start();
}

void CMainFrame::OnUpdateScriptWizard(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_wizard.IsRunning()); }

void CMainFrame::InstallWizardAccelerator()
{
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), GetWidget());
    QObject::connect(shortcut, &QShortcut::activated, shortcut,
                     [this] { SendMessage(WM_COMMAND, ID_SCRIPT_WIZARD); });
}
