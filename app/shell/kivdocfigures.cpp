// The document's figures: the figure store it keeps and the figure list
// dialog of the main frame opened on it.

#include "kivdoc.h"
#include "mainframe.h"

#include "platform/win/cmdui.h"

void CKivDoc::ShowFigureList(BOOL bOpenFile)
{
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    CKivFigListDlg& dialog = *frame->m_pFigListDlg;
    // The map and the store are handed over before Create, so the dialog has both when its window
    // is made. This is repeated at each call, also for a window already open.
    dialog.SetMapHost(&m_map);
    dialog.SetFigureStore(&m_figures);
    dialog.SetOpenFile(bOpenFile);
    if (!dialog.GetSafeHwnd() && !dialog.Create(frame))
        return;
    if (dialog.IsIconic())
        dialog.ShowWindow(SW_RESTORE);
    dialog.SetFocus();
}

void CKivDoc::OpenFigureFile(const char* lpszPath)
{
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    CKivFigListDlg& dialog = *frame->m_pFigListDlg;
    dialog.SetMapHost(&m_map);
    dialog.SetFigureStore(&m_figures);
    // The name is set even when the window is already open; unlike ShowFigureList, this neither
    // restores nor focuses it.
    dialog.SetFileName(lpszPath);
    if (!dialog.GetSafeHwnd())
        dialog.Create(frame);
}

void CKivDoc::OnUpdateFigures(CCmdUI* pCmdUI)
{
    const CMainFrame* frame = GetMainFrame();
    // Offered only while the list has no window.
    pCmdUI->Enable(frame && !frame->m_pFigListDlg->GetSafeHwnd());
}
