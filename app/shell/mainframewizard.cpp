// The map-server wizard's command: its menu item, tool-bar button and
// Ctrl+W.

#include "mainframe.h"

#include "kivdoc.h"
#include "resourceids.h"

#include "platform/text/cp932.h"
#include "platform/win/cmdui.h"
#include "platform/win/messagebox.h"


void CMainFrame::OnScriptWizard()
{
    auto* doc = dynamic_cast<CKivDoc*>(GetActiveDocument());
    if (!doc || m_wizard.IsRunning())
        return;
    // The wizard works on the document's objects, so the open script
    // goes; the user who opened it is asked first.
    if (!doc->m_strScriptPath.IsEmpty() &&
        AfxMessageBox(platform::text::Cp932Literal("開いているﾏｯﾌﾟｻｰﾊﾞｽｸﾘﾌﾟﾄを閉じて、ｽｸﾘﾌﾟﾄの新規作成・編集を始めますか？")
                          .c_str(),
                      MB_YESNO | MB_ICONQUESTION) == IDNO)
        return;
    doc->CloseScriptFile();
    m_wizard.SetHost(&doc->m_wizardHost);
    m_wizard.Start();
}

void CMainFrame::OnUpdateScriptWizard(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_wizard.IsRunning()); }
