// What the main frame does for the search: the keyword search of the search
// bar, the address search dialog and its requests, the places the search
// dialogs ask the map to show, and the form of Osaka's numbers.

#include "kivdoc.h"
#include "mainframe.h"

#include "app/search/kivsearchdb.h"
#include "app/search/searchconfirmdlg.h"
#include "platform/dao/daorecordset.h"
#include "platform/text/cp932.h"
#include "platform/win/clipboard.h"
#include "platform/win/globalmemory.h"
#include "platform/win/messagebox.h"

#include <memory>

namespace {

// The clipboard's text (CP932); empty when it holds none.
CString ClipboardText(CWnd* owner)
{
    CString text;
    if (!OpenClipboard(owner->GetSafeHwnd()))
        return text;
    // The handle remains the clipboard's, so the text is copied while the memory is locked and the
    // handle is not freed here.
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const auto* bytes = static_cast<const char*>(GlobalLock(data))) {
            text = bytes;
            GlobalUnlock(data);
        }
    }
    // Reached on each path once the clipboard is open; left open, it would be barred to other
    // programs.
    CloseClipboard();
    return text;
}

// A search window shown at its own size, at the corner when one is given.
void ShowAt(CDialog& dialog, const CPoint* pTopLeft)
{
    // The corner is in screen coordinates and the size is the dialog's present one. The move comes
    // before the show, so that the window does not appear at its old place first.
    if (pTopLeft) {
        CRect rect;
        dialog.GetWindowRect(&rect);
        dialog.MoveWindow(pTopLeft->x, pTopLeft->y, rect.Width(), rect.Height());
    }
    dialog.ShowWindow(SW_SHOW);
}

// The document whose area has search data open; none, told to the user,
// when the area has none: a search never runs on another area's database.
CKivDoc* SearchableDoc(const CFrameWnd* frame)
{
    CKivDoc* doc = ActiveKivDoc(frame);
    if (doc && doc->m_pSearchDB && doc->m_pSearchHost->m_bSearchAvailable)
        return doc;
    // Without a document the search ends silently; the message is for a document whose area lacks
    // search data.
    if (doc)
        AfxMessageBox(platform::text::Cp932Literal("この地域には検索データがありません。").c_str(), MB_ICONINFORMATION);
    return nullptr;
}

// A window that its owner hid is no longer in the user's way.
bool Shown(const CDialog* dialog) { return dialog && dialog->GetSafeHwnd() && dialog->IsWindowVisible(); }

} // namespace

// Looks at the result and condition windows. The address search dialog is not counted, so it can
// be open beside the keyword search.
BOOL CMainFrame::IsSearchDialogOpen() const
{
    return Shown(m_pSearchResultDlg.get()) || Shown(m_pSearchConditionDlg.get());
}

void CMainFrame::OnUpdateSearchStart(CCmdUI* pCmdUI)
{
    const CKivDoc* doc = ActiveKivDoc(this);
    // This tests the host's flag but not m_pSearchDB; SearchableDoc checks both when the command
    // runs. The keyword must not be empty here, whereas the conditions command does without one.
    pCmdUI->Enable(!IsSearchDialogOpen() && doc && doc->m_pSearchHost->m_bSearchAvailable &&
                   !m_wndSearchBar.GetKeyword().IsEmpty());
}

void CMainFrame::OnUpdateSearchConditions(CCmdUI* pCmdUI)
{
    const CKivDoc* doc = ActiveKivDoc(this);
    pCmdUI->Enable(!IsSearchDialogOpen() && doc && doc->m_pSearchHost->m_bSearchAvailable);
}

// Returns whether the bar was visible, so that the dialog taking its place can be told. pTopLeft
// is filled just for a docked bar, read before the bar is hidden; callers must look at pDocked
// before using it. A floating bar gives no corner, and the dialog then opens at its own place.
BOOL CMainFrame::HideKeywordBar(CPoint* pTopLeft, BOOL* pDocked)
{
    const BOOL shown = m_wndSearchBar.IsVisible();
    *pDocked = shown && !m_wndSearchBar.IsFloating();
    if (*pDocked) {
        CRect rect;
        m_wndSearchBar.GetWindowRect(&rect);
        *pTopLeft = rect.TopLeft();
    }
    if (shown)
        ShowControlBar(&m_wndSearchBar, FALSE, TRUE);
    return shown;
}

// Runs the keyword search in a fixed order: confirm, close the old result window, pass the keyword
// to the database, search, hand the results to the host, and open the result window where the
// docked bar was.
void CMainFrame::OnSearchStart()
{
    CKivDoc* doc = SearchableDoc(this);
    if (!doc)
        return;
    CKivSearchDB& db = *doc->m_pSearchDB;
    // The user is asked while the notice is on and no condition is set for the chosen kind of
    // search.
    if (db.m_bSearchNotice && !db.HasCondition(m_wndSearchBar.GetSearchKind())) {
        CSearchConfirmDlg confirm(this);
        const int answer = confirm.DoModal();
        // Any other answer leaves before m_bNoMore is read, so a cancelled dialog does not switch
        // the notice off.
        if (answer != IDOK && answer != CSearchConfirmDlg::IDC_CONDITIONS)
            return;
        if (confirm.m_bNoMore)
            db.m_bSearchNotice = FALSE;
        if (answer == CSearchConfirmDlg::IDC_CONDITIONS) {
            // SendMessage runs the conditions command before it returns; this search is then given
            // up, and the user starts it again from there.
            SendMessage(WM_COMMAND, ID_SEARCH_CONDITIONS, 0);
            return;
        }
    }
    // A new search takes the place of the last: its window goes first, and
    // with it the recordset it reads.
    if (m_pSearchResultDlg && m_pSearchResultDlg->GetSafeHwnd())
        m_pSearchResultDlg->DestroyWindow();
    // The keyword joins the history first, so that the history passed to SetKeyword already
    // includes it.
    m_wndSearchBar.AddKeywordToHistory();
    db.SetKeyword(m_wndSearchBar.GetSearchKind(), m_wndSearchBar.GetKeyword(), m_wndSearchBar.GetHistory());
    std::vector<SearchResultItem> results;
    CDaoRecordset* set = db.Search(results);
    // With no recordset the bar stays in view and the host gets nothing new, but the previous
    // result window is already gone.
    if (!set)
        return;
    // The results must be with the host before the window opens, since the dialog is built on that
    // host. The vector is moved from and must not be read afterwards.
    doc->m_pSearchHost->SetResults(set, std::move(results));
    CPoint topLeft;
    BOOL docked = FALSE;
    const BOOL shown = HideKeywordBar(&topLeft, &docked);
    OpenSearchResults(shown, docked ? &topLeft : nullptr);
}

// The dialog object is made on first use and kept, while its window is created for each search.
// The link flag is set before Create, so it is in place when the window comes up.
void CMainFrame::OpenSearchResults(BOOL bKeywordBarLinked, const CPoint* pTopLeft)
{
    CKivDoc* doc = ActiveKivDoc(this);
    if (!doc)
        return;
    if (!m_pSearchResultDlg)
        m_pSearchResultDlg = std::make_unique<CSearchResultDlg>(doc->m_pSearchHost.get());
    m_pSearchResultDlg->m_bKeywordBarLinked = bKeywordBarLinked;
    if (m_pSearchResultDlg->Create(this))
        ShowAt(*m_pSearchResultDlg, pTopLeft);
}

void CMainFrame::OnSearchConditions()
{
    if (IsSearchDialogOpen())
        return;
    CKivDoc* doc = SearchableDoc(this);
    if (!doc)
        return;
    CPoint topLeft;
    BOOL docked = FALSE;
    const BOOL shown = HideKeywordBar(&topLeft, &docked);
    // The keyword and history go to the database before the dialog opens. An empty keyword is
    // accepted here.
    doc->m_pSearchDB->SetKeyword(m_wndSearchBar.GetSearchKind(), m_wndSearchBar.GetKeyword(),
                                 m_wndSearchBar.GetHistory());
    OpenSearchConditions(shown, docked ? &topLeft : nullptr);
}

void CMainFrame::OpenSearchConditions(BOOL bKeywordBarLinked, const CPoint* pTopLeft)
{
    CKivDoc* doc = ActiveKivDoc(this);
    if (!doc)
        return;
    if (!m_pSearchConditionDlg)
        m_pSearchConditionDlg = std::make_unique<CSearchConditionDlg>(doc->m_pSearchHost.get());
    CSearchConditionDlg& dialog = *m_pSearchConditionDlg;
    if (dialog.GetSafeHwnd())
        return;
    dialog.m_bKeywordBarLinked = bKeywordBarLinked;
    if (dialog.Create(this))
        ShowAt(dialog, pTopLeft);
}

void CMainFrame::OnAddressSearch()
{
    if (!m_dlgAddressSearch.GetSafeHwnd()) {
        m_dlgAddressSearch.Create(this);
        m_dlgAddressSearch.ShowWindow(SW_SHOW);
        return;
    }
    // A minimised window is restored before it takes the focus.
    if (m_dlgAddressSearch.IsIconic())
        m_dlgAddressSearch.ShowWindow(SW_RESTORE);
    m_dlgAddressSearch.SetFocus();
}

void CMainFrame::OnClipboardSearch()
{
    const CString text = ClipboardText(this);
    if (!m_dlgAddressSearch.GetSafeHwnd()) {
        m_dlgAddressSearch.Create(this);
        m_dlgAddressSearch.ShowWindow(SW_SHOW);
    }
    // The window has to exist before the text is set. When the clipboard holds no text, the empty
    // string is passed on and Search is still called.
    m_dlgAddressSearch.SetAddressText(text);
    m_dlgAddressSearch.Search();
}

void CMainFrame::OnPhoneNumbers()
{
    if (CKivDoc* doc = ActiveKivDoc(this))
        doc->AskPhoneNumberForm(1);
}

// The caller owns the returned object and must delete it. Null means that there was no searchable
// document; a non-null result says that the search ran, not that it found something. Until
// release, the unique_ptr frees the result if the search throws.
AddressSearchResult* CMainFrame::SearchAddress(const CString& address)
{
    CKivDoc* doc = SearchableDoc(this);
    if (!doc)
        return nullptr;
    auto result = std::make_unique<AddressSearchResult>();
    doc->m_pSearchDB->SearchAddress(address, *result);
    return result.release();
}

// Takes ownership of the SearchPlace in lParam, which must come from new and must not be used by
// the sender afterwards. It is freed even when no document is there to move.
LRESULT CMainFrame::OnShowPlace(LPARAM lParam)
{
    const std::unique_ptr<SearchPlace> place(reinterpret_cast<SearchPlace*>(lParam));
    CKivDoc* doc = ActiveKivDoc(this);
    if (place && doc)
        doc->MoveMapTo(CLatLong(place->latitude, place->longitude), lmMostNarrow, 0);
    return 0;
}
