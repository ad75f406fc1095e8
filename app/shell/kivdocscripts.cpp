// The map-server script menu: open, close, save under another name,
// reload and the debug mode of the running script.

#include "kivdoc.h"
#include "mainframe.h"
#include "mpscontroler.h"

#include "app/points/mpsscript.h"

#include "platform/files/copyfile.h"
#include "platform/files/nativepath.h"
#include "platform/text/cp932.h"
#include "platform/win/commandids.h"
#include "platform/win/filedialog.h"
#include "platform/win/messagebox.h"
#include "platform/win/winapp.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr char kScriptExtension[] = "mps";
constexpr char kScriptFilter[] = "*.mps|*.mps||";

// The same file, whatever the spelling: a relative path, a symbolic link.
bool SameFile(const CString& first, const CString& second)
{
    if (first == second)
        return true;
    std::error_code error;
    return std::filesystem::equivalent(platform::files::NativePath(first.str()),
                                       platform::files::NativePath(second.str()), error) &&
           !error;
}

} // namespace

void CKivDoc::OnOpenScript()
{
    CFileDialog dialog(TRUE, kScriptExtension, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kScriptFilter);
    if (dialog.DoModal() != IDOK)
        return;
    m_bRecordHistory = TRUE;
    // The runner sends its messages to the application's main window
    // itself: there is nothing to hand it after the start. A script that
    // runs is one of the files the user opened, to be opened again from
    // the recent files.
    if (RunScript(dialog.GetPathName()))
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(dialog.GetPathName());
}

void CKivDoc::CloseScriptFile()
{
    if (m_strScriptPath.IsEmpty())
        return;
    OnCloseScript();
}

void CKivDoc::OnCloseScript()
{
    CloseScript();
    // A script closed before the map was ready never starts.
    m_pPendingScript.reset();
    // A script opened as the document's file gave the title its name; the
    // title names the map again once the script is closed.
    if (!m_strScriptPath.IsEmpty() && GetPathName() == m_strScriptPath)
        UpdateTitle();
    m_strScriptPath.Empty();
    if (m_map.GetSafeHwnd())
        m_map.Invalidate();
}

void CKivDoc::OnUpdateScriptLoaded(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_strScriptPath.IsEmpty()); }

// The copy is written whole through a temporary file; the same file under
// another name is left as it is (copying it onto itself would empty it).
void CKivDoc::OnSaveScriptAs()
{
    CFileDialog dialog(FALSE, kScriptExtension, m_strScriptPath, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       kScriptFilter);
    if (dialog.DoModal() != IDOK)
        return;
    const CString chosen = dialog.GetPathName();
    if (SameFile(chosen, m_strScriptPath))
        return;
    if (!CopyFile(m_strScriptPath, chosen, FALSE)) {
        FileMessageBox("%sに書き込めませんでした。", chosen, MB_ICONEXCLAMATION);
        return;
    }
    m_strScriptPath = chosen;
    // The map-server bar names the file that reload and the next save read
    // from now on.
    if (CMainFrame* frame = GetMainFrame())
        frame->SendMessage(WM_KIV_SCRIPTTITLE, 1, reinterpret_cast<LPARAM>(m_strScriptPath.GetString()));
}

// A script that names its "url" is downloaded again; any other is read
// again from its file.
void CKivDoc::OnReloadScript()
{
    if (m_pScript && m_pScript->HasScriptURL()) {
        m_pScript->DownloadScript();
        return;
    }
    const CString path = m_strScriptPath;
    m_bRecordHistory = TRUE;
    RunScript(path);
    if (m_map.GetSafeHwnd())
        m_map.Invalidate();
}

void CKivDoc::OnUpdateReloadScript(CCmdUI* pCmdUI) { pCmdUI->Enable(m_pScript && !m_strScriptPath.IsEmpty()); }

// The running script's step dialog follows the mode at once.
void CKivDoc::OnDebugMode()
{
    m_bScriptDebug = !m_bScriptDebug;
    if (m_pScript)
        m_pScript->ShowStepDialog(m_bScriptDebug);
}

void CKivDoc::OnUpdateDebugMode(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pScript != nullptr);
    pCmdUI->SetCheck(m_bScriptDebug);
}

void CKivDoc::OnUpdateSaveAs(CCmdUI* pCmdUI) { pCmdUI->Enable(!GetPathName().IsEmpty()); }
