// The document's user points: the point list it keeps and the point
// registration dialog of the main frame opened on it.

#include "kivdoc.h"
#include "mainframe.h"

#include "platform/win/cmdui.h"

// Creates the user point list on first use and lends it to the registration dialog; the document
// keeps ownership, so callers must not delete it.
CKivCustomPointFile* CKivDoc::GetUserPoints()
{
    if (!m_pUserPoints)
        m_pUserPoints = std::make_unique<CKivCustomPointFile>(&m_map);
    return m_pUserPoints.get();
}

void CKivDoc::ShowPointRegistration(BOOL bOpenFile)
{
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    CPointRegisterDialog& dialog = *frame->m_pPointRegisterDlg;
    // An open dialog is only brought forward, and bOpenFile then has no effect.
    if (!dialog.GetSafeHwnd()) {
        dialog.Create(bOpenFile, GetUserPoints(), &m_pointHost, frame);
        return;
    }
    if (dialog.IsIconic())
        dialog.ShowWindow(SW_RESTORE);
    dialog.SetFocus();
}

void CKivDoc::OnUpdatePoints(CCmdUI* pCmdUI)
{
    const CMainFrame* frame = GetMainFrame();
    pCmdUI->Enable(frame && !frame->m_pPointRegisterDlg->GetSafeHwnd());
}

void CKivDoc::OpenPointRegistration(const char* lpszPath)
{
    CMainFrame* frame = GetMainFrame();
    // An open dialog keeps its file: lpszPath is ignored without a message.
    if (frame && !frame->m_pPointRegisterDlg->GetSafeHwnd())
        frame->m_pPointRegisterDlg->CreateForFile(lpszPath, GetUserPoints(), &m_pointHost, frame);
}
