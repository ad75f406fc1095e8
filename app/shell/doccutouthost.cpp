/*
 * Carries out the cut-out dialog's requests on the map, the view, the book shelf and the main
 * frame. m_pDialog owns the dialog, while m_pOpen, set through SetCutOutDialog, is the pointer
 * used to reach it; notifications are dropped when it is null or has no window. A new area has to
 * be entered in several lists, which RegisterArea does in one call. Books are held and released by
 * area code through whichever catalogue lists them.
 */
#include "doccutouthost.h"

#include "kivapp.h"
#include "kivdoc.h"
#include "kivview.h"
#include "mainframe.h"
#include "mapdrivers.h"

#include "app/export/cutoutdlg.h"
#include "foundation/environsettings.h"
#include "foundation/insertmediadlg.h"
#include "foundation/kivbookcatalog.h"
#include "foundation/kivbookshelf.h"
#include "platform/text/cp932.h"
#include "platform/win/messagebox.h"

namespace {

// The file name stored with an area's entry in the main frame's list when a cut-out is registered.
constexpr const char* kSerialName = "Kivbook.srl";

} // namespace

CDocCutOutHost::CDocCutOutHost(CKivDoc& doc) : m_doc(doc) {}

// Defined here because the unique_ptr members need the complete dialog types to delete them, and
// the header just declares those types.
CDocCutOutHost::~CDocCutOutHost() = default;

void CDocCutOutHost::OpenDialog(CWnd* pFrame)
{
    // A dialog that already has a window is reused, so a second command cannot make another; it is
    // restored if minimised and otherwise left alone.
    if (m_pOpen && m_pOpen->GetSafeHwnd()) {
        if (m_pOpen->IsIconic())
            m_pOpen->ShowWindow(SW_RESTORE);
        return;
    }
    m_pDialog = std::make_unique<CCutOutDialog>(*this);
    // A dialog whose window could not be created is deleted at once.
    if (!m_pDialog->Create(pFrame))
        m_pDialog.reset();
}

void CDocCutOutHost::CloseDialog() const
{
    // Sent, not posted: the dialog has finished handling the command when this returns.
    if (m_pOpen && m_pOpen->GetSafeHwnd())
        m_pOpen->SendMessage(WM_COMMAND, IDCANCEL);
}

void CDocCutOutHost::NotifySelection(UINT message) const
{
    if (m_pOpen && m_pOpen->GetSafeHwnd())
        m_pOpen->SendMessage(message, 0, 0);
}

void CDocCutOutHost::OnAreaChanged() const
{
    if (m_pOpen && m_pOpen->GetSafeHwnd())
        m_pOpen->OnAreaSelected();
}

void CDocCutOutHost::OnMapChanged() const
{
    if (m_pOpen && m_pOpen->GetSafeHwnd())
        m_pOpen->DisableCutButtons();
}

int CDocCutOutHost::GetAreaCount() const
{
    const CMainFrame* frame = GetMainFrame();
    return frame ? frame->GetAreaCount() : 0;
}

// Without a main frame, name and folder stay as the caller passed them. The entry's file name is
// read and dropped.
void CDocCutOutHost::GetAreaEntry(int n, CString& name, CString& folder) const
{
    CString file;
    if (const CMainFrame* frame = GetMainFrame())
        frame->GetAreaEntry(n, name, folder, file);
}

const CString* CDocCutOutHost::GetAreaInfo() const { return m_doc.GetAreaInfo(); }

// The area goes to the shelf, to the map's user areas and to the frame's list. RemoveArea later
// finds the map's and the frame's entries by this same name. The menu is updated last, when the
// new entry is in the list.
void CDocCutOutHost::RegisterArea(const char* name, const char* folder, const char* iniPath)
{
    if (CKivApp* app = GetKivApp(); app && app->m_pBookShelf)
        app->m_pBookShelf->AddBook(name, iniPath);
    const CUserAreaCollection userAreas(m_doc.m_map.GetUserAreaCollect());
    userAreas.Append(name, iniPath);
    if (CMainFrame* frame = GetMainFrame()) {
        frame->AddAreaEntry(name, folder, kSerialName);
        frame->UpdateAreaMenu(FALSE);
    }
}

CString CDocCutOutHost::GetAreaCode() const { return m_doc.m_map.GetAreaCode(); }

void CDocCutOutHost::ShowArea(const char* areaCode)
{
    // Both flags are set before ChangeArea so that they already hold while the area changes.
    m_doc.m_bAreaSet = TRUE;
    m_doc.m_bAddedBook = TRUE;
    m_doc.ChangeArea(areaCode);
}

// User areas and atlas areas are counted together: 2 user areas and 10 atlas areas give 12.
int CDocCutOutHost::CountAreas() const
{
    const CUserAreaCollection userAreas(m_doc.m_map.GetUserAreaCollect());
    const CAreaCollect areas(m_doc.m_map.GetAreaCollect());
    return static_cast<int>(userAreas.GetCount() + areas.GetCount());
}

// Searches the atlas areas alone and ignores case; a code found just among the user areas gives
// FALSE.
BOOL CDocCutOutHost::IsAtlasArea(const char* areaCode) const
{
    const CAreaCollect areas(m_doc.m_map.GetAreaCollect());
    for (LONG i = 0, count = areas.GetCount(); i < count; ++i)
        if (CDispArea(areas.GetItem(i)).GetAreaCode().CompareNoCase(areaCode) == 0)
            return TRUE;
    return FALSE;
}

void CDocCutOutHost::GetSelection(LONG corners[4]) const
{
    // Without a view the corners become four zeros, so the caller never reads unset values.
    if (const CKivView* view = m_doc.GetKivView())
        view->GetSelectedCorners(corners);
    else
        corners[0] = corners[1] = corners[2] = corners[3] = 0;
}

void CDocCutOutHost::StartSelection()
{
    if (CKivView* view = m_doc.GetKivView())
        view->StartAreaSelection();
}

void CDocCutOutHost::EndSelection()
{
    if (CMainFrame* frame = GetMainFrame())
        frame->StartMapSelection();
    if (CKivView* view = m_doc.GetKivView())
        view->ClearSelection();
}

// An area listed in both catalogues resolves to the installed one. Null means that there is no
// shelf or that neither catalogue lists the area.
CKivBookCatalog* CDocCutOutHost::CatalogueOf(const char* areaCode) const
{
    const CKivApp* app = GetKivApp();
    if (!app || !app->m_pBookShelf)
        return nullptr;
    if (app->m_pBookShelf->m_pInstalled->GetEntryInfo(areaCode))
        return app->m_pBookShelf->m_pInstalled.get();
    return app->m_pBookShelf->m_pAdded->GetEntryInfo(areaCode) ? app->m_pBookShelf->m_pAdded.get() : nullptr;
}

CKivBook* CDocCutOutHost::HoldBook(const char* areaCode)
{
    CKivBookCatalog* catalogue = CatalogueOf(areaCode);
    return catalogue ? catalogue->OpenBook(areaCode) : nullptr;
}

// The catalogue is looked up afresh, not remembered from HoldBook. A held book must therefore be
// released while its area is still listed in the same catalogue, or the close does not reach it.
void CDocCutOutHost::ReleaseBook(const char* areaCode)
{
    if (CKivBookCatalog* catalogue = CatalogueOf(areaCode))
        catalogue->CloseBook(areaCode);
}

CString CDocCutOutHost::GetIndexFile() const
{
    const CKivApp* app = GetKivApp();
    // The settings are read from the shelf's file at each call; without a shelf the name is empty.
    return app && app->m_pBookShelf ? CEnvironSettings(app->m_pBookShelf->m_strIniPath).m_strCutFile : CString();
}

void CDocCutOutHost::RemoveArea(const char* name)
{
    const CUserAreaCollection userAreas(m_doc.m_map.GetUserAreaCollect());
    userAreas.Delete(name);
    if (CMainFrame* frame = GetMainFrame()) {
        frame->RemoveAreaEntry(name);
        frame->UpdateAreaMenu(FALSE);
    }
}

void CDocCutOutHost::ShowProgress(const char* name)
{
    m_pProgress = std::make_unique<CInsertMediaDlg>();
    m_pProgress->m_strCaption = platform::text::Cp932Literal("切り出し実行中").c_str();
    m_pProgress->m_strMessage.Format(platform::text::Cp932Literal("\n「%s」\nコピー中です。\nしばらくお待ちください。").c_str(),
                                     name);
    // If the window cannot be created the object stays without one, which HideProgress allows for.
    if (!m_pProgress->Create(m_pOpen))
        return;
    // The button is hidden because HideProgress, not the user, ends this window.
    if (CWnd* ok = m_pProgress->GetDlgItem(IDOK))
        ok->ShowWindow(SW_HIDE);
    // Paints now, as the caller may copy for a long time before messages are handled again.
    m_pProgress->UpdateWindow();
}

void CDocCutOutHost::HideProgress()
{
    if (m_pProgress && m_pProgress->GetSafeHwnd())
        m_pProgress->DestroyWindow();
    m_pProgress.reset();
}

// A null caption selects the plain message box. With a caption the program's own dialog is shown
// instead, and type is ignored.
int CDocCutOutHost::ShowMessage(const char* caption, const char* text, UINT type)
{
    if (!caption)
        return AfxMessageBox(text, type ? type : MB_OK);
    // The cast gives both branches a common pointer type; the two window classes do not convert to
    // each other.
    CInsertMediaDlg dialog(m_pOpen ? static_cast<CWnd*>(m_pOpen) : GetMainFrame());
    dialog.m_strCaption = caption;
    dialog.m_strMessage = text;
    return dialog.DoModal();
}
