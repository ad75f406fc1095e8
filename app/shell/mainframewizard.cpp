// The map-server wizard's command: its menu item, tool-bar button and
// Ctrl+W.

#include "mainframe.h"

#include "kivdoc.h"
#include "resourceids.h"

#include "platform/win/cmdui.h"


void CMainFrame::OnScriptWizard()
{
    auto* doc = dynamic_cast<CKivDoc*>(GetActiveDocument());
    if (!doc || m_wizard.IsRunning())
        return;
    doc->CloseScriptFile();
    m_wizard.SetHost(&doc->m_wizardHost);
    m_wizard.Start();
}

void CMainFrame::OnUpdateScriptWizard(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_wizard.IsRunning()); }
