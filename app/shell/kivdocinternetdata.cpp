// The document's internet links of places: the standing internet genre
// layer, its genre choice, and connecting to a link.

#include "docsearchhost.h"
#include "kivdoc.h"
#include "mainframe.h"
#include "urldialogs.h"

#include "app/search/urlresultlists.h"
#include "foundation/contentssettings.h"
#include "platform/text/cp932.h"
#include "platform/win/winapp.h"

void CKivDoc::OnInternetData()
{
    if (CInternetGenreList* list = m_pSearchHost->GetInternetGenreList())
        list->SetVisible(!list->IsVisible());
}

void CKivDoc::OnUpdateInternetData(CCmdUI* pCmdUI)
{
    const CInternetGenreList* list = m_pSearchHost->GetInternetGenreList();
    pCmdUI->Enable(m_map.GetSafeHwnd() && !m_map.GetAreaCode().IsEmpty());
    pCmdUI->SetCheck(list && list->IsVisible());
}

void CKivDoc::OnInternetGenre(UINT nID)
{
    CInternetGenreList* list = m_pSearchHost->GetInternetGenreList();
    if (!list)
        return;
    list->m_nGenre = static_cast<int>(nID - kInternetGenreAll);
    list->SetVisible(TRUE);
    KeepInternetGenre();
    if (CMainFrame* frame = GetMainFrame(); frame && frame->m_wndInfoBar.GetSafeHwnd())
        frame->m_wndInfoBar.SyncSelection();
}

void CKivDoc::KeepInternetGenre()
{
    // The area's next opening shows the genre chosen last; it is kept in
    // that area's own settings when it is chosen, while they are still
    // the shown area's.
    const CInternetGenreList* list = m_pSearchHost->GetInternetGenreList();
    const CString* iniPath = GetAreaInfo();
    if (!list || !iniPath || list->GetGenreTitle(list->m_nGenre).IsEmpty())
        return;
    try {
        CContentsSettings(*iniPath).SetInternetGenreNo(list->m_nGenre);
    } catch (const CException&) {
        // Settings that cannot be written keep the genre they had.
    }
}

void CKivDoc::OnUpdateInternetGenre(CCmdUI* pCmdUI)
{
    const CInternetGenreList* list = m_pSearchHost->GetInternetGenreList();
    if (!list)
        return;
    if (pCmdUI->m_nID == kInternetGenreAll)
        pCmdUI->Enable(!list->m_bGenreTable);
    pCmdUI->SetCheck(list->IsVisible() && list->m_nGenre == static_cast<int>(pCmdUI->m_nID - kInternetGenreAll));
}

void CKivDoc::OnHideInternetData()
{
    if (CInternetGenreList* list = m_pSearchHost->GetInternetGenreList())
        list->SetVisible(FALSE);
}

void CKivDoc::OnUpdateHideInternetData(CCmdUI* pCmdUI)
{
    const CInternetGenreList* list = m_pSearchHost->GetInternetGenreList();
    pCmdUI->Enable(list && list->IsVisible());
}

void CKivDoc::OnConnectLink()
{
    const SlaveUrl link = m_pSearchHost->m_currentLink;
    m_pSearchHost->ConnectLink(link.title, link.address);
}

void CKivDoc::OnLinkItem(UINT nID) { m_pSearchHost->ConnectLinkPair(static_cast<int>(nID - kLinkItemFirst)); }

BOOL CKivDoc::ConfirmConnect(const CString& name, const CString& url)
{
    if (!m_bConfirmConnect)
        return TRUE;
    CUrlConfirmDlg dialog(AfxGetMainWnd());
    dialog.m_strName = name;
    dialog.m_strUrl = platform::text::Cp932Literal("＜").c_str() + url + platform::text::Cp932Literal("＞").c_str();
    if (dialog.DoModal() != IDOK)
        return FALSE;
    if (dialog.m_bDontAsk)
        m_bConfirmConnect = FALSE;
    return TRUE;
}
