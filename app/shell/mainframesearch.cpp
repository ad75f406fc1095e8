// What the main frame does for the search: the keyword search of the search
// bar, the address search dialog and its requests, the places the search
// dialogs ask the map to show, and the form of Osaka's numbers.

#include "kivdoc.h"
#include "mainframe.h"

#include "app/search/kivsearchdb.h"
#include "platform/dao/daorecordset.h"
#include "platform/win/clipboard.h"
#include "platform/win/globalmemory.h"

#include <memory>

namespace {

// The clipboard's text (CP932); empty when it holds none.
CString ClipboardText(CWnd* owner)
{
    CString text;
    if (!OpenClipboard(owner->GetSafeHwnd()))
        return text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const auto* bytes = static_cast<const char*>(GlobalLock(data))) {
            text = bytes;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

} // namespace

BOOL CMainFrame::IsSearchDialogOpen() const
{
    return m_pSearchResultDlg && m_pSearchResultDlg->GetSafeHwnd();
}

void CMainFrame::OnUpdateSearchStart(CCmdUI* pCmdUI)
{
    const CKivDoc* doc = ActiveKivDoc(this);
    pCmdUI->Enable(!IsSearchDialogOpen() && doc && doc->m_pSearchHost->m_bSearchAvailable &&
                   !m_wndSearchBar.GetKeyword().IsEmpty());
}

void CMainFrame::OnSearchStart()
{
    CKivDoc* doc = ActiveKivDoc(this);
    if (!doc || !doc->m_pSearchDB)
        return;
    // A new search takes the place of the last: its window goes first, and
    // with it the recordset it reads.
    if (IsSearchDialogOpen())
        m_pSearchResultDlg->DestroyWindow();
    m_wndSearchBar.AddKeywordToHistory();
    CKivSearchDB& db = *doc->m_pSearchDB;
    db.SetKeyword(m_wndSearchBar.GetSearchKind(), m_wndSearchBar.GetKeyword(), m_wndSearchBar.GetHistory());
    std::vector<SearchResultItem> results;
    CDaoRecordset* set = db.Search(results);
    if (!set)
        return;
    CDocSearchHost& host = *doc->m_pSearchHost;
    host.SetResults(set, std::move(results));

    if (!m_pSearchResultDlg)
        m_pSearchResultDlg = std::make_unique<CSearchResultDlg>(&host);
    CSearchResultDlg& dialog = *m_pSearchResultDlg;
    CRect barRect;
    const BOOL barShown = m_wndSearchBar.IsVisible();
    const BOOL docked = barShown && !m_wndSearchBar.IsFloating();
    if (docked)
        m_wndSearchBar.GetWindowRect(&barRect);
    if (barShown)
        ShowControlBar(&m_wndSearchBar, FALSE, TRUE);
    dialog.m_bKeywordBarLinked = barShown;
    if (!dialog.Create(this))
        return;
    if (docked) {
        CRect rect;
        dialog.GetWindowRect(&rect);
        dialog.MoveWindow(barRect.left, barRect.top, rect.Width(), rect.Height());
    }
    dialog.ShowWindow(SW_SHOW);
}

void CMainFrame::OnAddressSearch()
{
    if (!m_dlgAddressSearch.GetSafeHwnd()) {
        m_dlgAddressSearch.Create(this);
        m_dlgAddressSearch.ShowWindow(SW_SHOW);
        return;
    }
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
    m_dlgAddressSearch.SetAddressText(text);
    m_dlgAddressSearch.Search();
}

void CMainFrame::OnPhoneNumbers()
{
    if (CKivDoc* doc = ActiveKivDoc(this))
        doc->AskPhoneNumberForm(1);
}

AddressSearchResult* CMainFrame::SearchAddress(const CString& address)
{
    auto result = std::make_unique<AddressSearchResult>();
    if (CKivDoc* doc = ActiveKivDoc(this); doc && doc->m_pSearchDB)
        doc->m_pSearchDB->SearchAddress(address, *result);
    return result.release();
}

LRESULT CMainFrame::OnShowPlace(LPARAM lParam)
{
    const std::unique_ptr<SearchPlace> place(reinterpret_cast<SearchPlace*>(lParam));
    CKivDoc* doc = ActiveKivDoc(this);
    if (place && doc)
        doc->MoveMapTo(CLatLong(place->latitude, place->longitude), lmMostNarrow, 0);
    return 0;
}
