// What the main frame does for hyperlinks: the texts used when the map is
// copied as a hyperlink (32825), the place handed over by a second start
// for a link, and the selected search result that 32879 copies.

#include "mainframe.h"

#include "hlinkdlgs.h"
#include "hyperlinktarget.h"
#include "kivdoc.h"

#include "app/overlays/overlayinterfaces.h"
#include "app/search/searchresultdlg.h"
#include "app/search/searchresultlist.h"
#include "foundation/environsettings.h"
#include "platform/win/messagebox.h"

void CMainFrame::OnHyperlinkTexts()
{
    const CString path = AppIniFile();
    if (path.IsEmpty())
        return;
    try {
        CEnvironSettings environment(path);
        CHlinkTextDlg dialog(this);
        dialog.m_strPasteText = environment.m_strFriendlyName;
        dialog.m_strMapLabel = environment.m_strHlinkMapTitle;
        if (dialog.DoModal() != IDOK)
            return;
        environment.SetFriendlyName(dialog.m_strPasteText);
        environment.SetHlinkMapTitle(dialog.m_strMapLabel);
    } catch (const CException& error) {
        AfxMessageBox(error.what());
    }
}

BOOL CMainFrame::NavigateHandedLink(const CString& argument)
{
    CString location;
    if (!SplitHyperlinkArgument(argument, location))
        return FALSE;
    if (auto* doc = dynamic_cast<CKivDoc*>(GetActiveDocument()))
        doc->Navigate(location);
    return TRUE;
}

BOOL CMainFrame::GetSelectedSearchResult(CString& name, CLatLong& pos) const
{
    const CSearchResultList* list =
        m_pSearchResultDlg && m_pSearchResultDlg->GetResultCount() > 0 ? m_pSearchResultDlg->GetResultList() : nullptr;
    auto* mark = list ? OverlayQuery<IOverlayText>(list->GetMenuMark()) : nullptr;
    if (!mark)
        return FALSE;
    name = mark->GetLabel();
    pos = mark->GetPosition();
    return TRUE;
}
