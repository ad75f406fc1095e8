/*
 * Ties a document's data to its views, its file and its end. Serialize does the reading and
 * writing: loading goes through an archive on the open file, saving through an archive in memory
 * whose bytes reach the disk only once Serialize has finished. The view list drives the lifetime:
 * adding or removing a view runs OnChangedViewList, which closes the document when the list is
 * empty and m_bAutoDelete is set, and OnCloseDocument in turn takes down the views that remain.
 */
#include "document.h"

#include "commandids.h"
#include "doctemplate.h"
#include "filedialog.h"
#include "framewnd.h"
#include "messagebox.h"
#include "view.h"
#include "winapp.h"

#include "platform/core/archive.h"
#include "platform/core/file.h"
#include "platform/files/atomicfile.h"
#include "platform/files/nativepath.h"
#include "platform/files/pathparts.h"
#include "platform/text/cp932.h"

#include <string>
#include <string_view>
#include <vector>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

CDocument::CDocument() = default;

CDocument::~CDocument()
{
    // The views outlive their document only while their windows go.
    POSITION pos = m_viewList.GetHeadPosition();
    while (pos)
        static_cast<CView*>(m_viewList.GetNext(pos))->m_pDocument = nullptr;
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(const char* lpszTitle)
{
    m_strTitle = lpszTitle;
    POSITION pos = GetFirstViewPosition();
    while (pos)
        if (CFrameWnd* frame = GetNextView(pos)->GetParentFrame())
            frame->OnUpdateFrameTitle(TRUE);
}

void CDocument::SetPathName(const char* lpszPathName, BOOL bAddToMRU)
{
    m_strPathName = lpszPathName;
    // The title is the file's name without its folder.
    SetTitle(platform::files::FileNameOf(m_strPathName));
    if (bAddToMRU)
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(m_strPathName);
}

void CDocument::AddView(CView* pView)
{
    if (!pView || m_viewList.Find(pView))
        return;
    m_viewList.AddTail(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

// With m_bAutoDelete set, removing the last view closes and deletes the document inside
// OnChangedViewList, so neither this method nor its caller may touch the document afterwards.
void CDocument::RemoveView(CView* pView)
{
    POSITION pos = m_viewList.Find(pView);
    if (!pos)
        return;
    m_viewList.RemoveAt(pos);
    pView->m_pDocument = nullptr;
    OnChangedViewList();
}

CView* CDocument::GetNextView(POSITION& rPosition) const { return static_cast<CView*>(m_viewList.GetNext(rPosition)); }

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    POSITION pos = GetFirstViewPosition();
    while (pos)
        if (CView* view = GetNextView(pos); view != pSender)
            view->OnUpdate(pSender, lHint, pHint);
}

void CDocument::DeleteContents() {}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(const char* lpszPathName)
{
    CFile file;
    CFileException error;
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        FileMessageBox("%s を開けません。", lpszPathName, MB_ICONEXCLAMATION);
        return FALSE;
    }
    // Dropped only once the file is open, so a path that cannot be opened costs no data. The flag
    // set next tells OpenDocumentFile that the old contents are gone.
    DeleteContents();
    SetModifiedFlag(TRUE);
    try {
        CArchive archive(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        Serialize(archive);
        archive.Close();
        file.Close();
    } catch (const CException&) {
        // Abort closes the file without throwing, and the second DeleteContents removes what was
        // read before the failure.
        file.Abort();
        DeleteContents();
        FileMessageBox("%s を読み込めません。ファイルが壊れています。", lpszPathName, MB_ICONEXCLAMATION);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BEGIN_COMMAND_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_COMMAND_MAP()

void CDocument::OnFileSaveAs() { DoSave(nullptr); }

BOOL CDocument::DoSave(const char* lpszPathName, BOOL bReplace)
{
    CString newName = lpszPathName ? lpszPathName : "";
    if (newName.IsEmpty()) {
        CString typeName;
        CString extension;  // with its dot
        if (m_pDocTemplate) {
            m_pDocTemplate->GetDocString(typeName, CDocTemplate::filterName);
            m_pDocTemplate->GetDocString(extension, CDocTemplate::filterExt);
        }
        CString filter;
        // A missing extension or a lone dot gets no entry of its own. A type "Text" with ".txt"
        // gives "Text|*.txt|" ahead of the entry for all files, and the dialog receives "txt" as
        // its default extension.
        if (!typeName.IsEmpty() && extension.GetLength() > 1)
            filter = typeName + "|*" + extension + "|";
        filter += platform::text::Cp932Literal("すべてのﾌｧｲﾙ (*.*)|*.*||").c_str();
        CFileDialog dialog(FALSE, extension.GetLength() > 1 ? extension.Mid(1).GetString() : nullptr,
                           m_strPathName.IsEmpty() ? m_strTitle : m_strPathName,
                           OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT, filter);
        if (dialog.DoModal() != IDOK)
            return FALSE;
        newName = dialog.GetPathName();
    }
    // The file is written whole or not at all, so a failure leaves nothing
    // to clear away.
    if (!OnSaveDocument(newName))
        return FALSE;
    if (bReplace)
        SetPathName(newName);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const char* lpszPathName)
{
    // The document goes to memory first and then through a temporary file
    // of its own beside the target (never a name a user's file may have),
    // renamed into place with the target's permissions: a failed save leaves
    // the old file as it was.
    CMemFile memory;
    try {
        CArchive archive(&memory, CArchive::store | CArchive::bNoFlushOnDelete);
        Serialize(archive);
        // Close moves the archive's buffered bytes into memory; with bNoFlushOnDelete the
        // destructor would not, and GetBytes would miss them.
        archive.Close();
    } catch (const CException&) {
        FileMessageBox("%s に保存できません。", lpszPathName, MB_ICONEXCLAMATION);
        return FALSE;
    }
    const std::vector<BYTE> bytes = memory.GetBytes();
    const std::string native = platform::files::NativePath(lpszPathName ? lpszPathName : "");
    if (native.empty() ||
        platform::files::WriteFileAtomically(
            native, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) != 0) {
        FileMessageBox("%s に保存できません。", lpszPathName, MB_ICONEXCLAMATION);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument()
{
    // The last view going would close the document once more.
    const BOOL autoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    // Starts from the head each time, because destroying one frame can take several views with it.
    // A view without a live frame is removed by hand, or the list would never become empty.
    while (!m_viewList.IsEmpty()) {
        auto* view = static_cast<CView*>(m_viewList.GetHead());
        CFrameWnd* frame = view->GetParentFrame();
        if (frame && frame->GetSafeHwnd())
            frame->DestroyWindow();
        else
            RemoveView(view);
    }
    m_bAutoDelete = autoDelete;
    // Called here because a virtual call from the destructor would no longer reach a derived
    // class's version.
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    CString message;
    message.Format(platform::text::Cp932Literal("%s への変更を保存しますか?").c_str(),
                   m_strPathName.IsEmpty() ? m_strTitle.GetString()
                                           : platform::files::ShownPath(m_strPathName.view()).c_str());
    // TRUE means the caller may go on: the answer no leaves the flag set but lets the changes go,
    // and an answer other than yes or no counts as cancel.
    switch (AfxMessageBox(message, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDNO:
        return TRUE;
    case IDYES:
        // No file to save to is kept as it is.
        return !m_strPathName.IsEmpty() && OnSaveDocument(m_strPathName);
    default:
        return FALSE;
    }
}

// Asks only when no view sits in another frame. If a second frame shows the document, closing the
// first loses nothing and gives TRUE at once.
BOOL CDocument::CanCloseFrame(CFrameWnd* pFrame)
{
    POSITION pos = GetFirstViewPosition();
    while (pos)
        if (GetNextView(pos)->GetParentFrame() != pFrame)
            return TRUE;
    return SaveModified();
}

void CDocument::OnChangedViewList()
{
    if (m_viewList.IsEmpty() && m_bAutoDelete) {
        // The document may be deleted by this call, hence the return before SetTitle.
        OnCloseDocument();
        return;
    }
    // Frames show the document's title.
    SetTitle(m_strTitle);
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The document's own map comes first, then the template's; without a template the command is
    // left unhandled.
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
