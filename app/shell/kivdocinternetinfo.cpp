// The document's internet information items: the menu's items and the
// information channel's buttons of the region's launcher list, and the
// traffic information they open.

#include "internetinfo.h"
#include "kivdoc.h"
#include "mainframe.h"
#include "menubuilder.h"

#include "foundation/contentssettings.h"
#include "platform/text/cp932.h"

namespace {

// Rebuilds the internet information menu and buttons from the shown area's launcher list.
// BuildInternetInfo finds the present items by command number, deletes them and inserts the new
// ones at the same place. An empty list leaves one greyed item with the number
// ID_INTERNET_INFO_HOLDER, so that the next rebuild still finds the place. This test includes that
// number and stops before ID_INTERNET_INFO_FIRST + kInternetInfoItemCount.
bool IsInternetInfoCommand(UINT nID)
{
    return nID >= ID_INTERNET_INFO_HOLDER && nID < ID_INTERNET_INFO_FIRST + kInternetInfoItemCount;
}

} // namespace

void CKivDoc::BuildInternetInfo()
{
    std::vector<int> items;
    try {
        if (const CString* iniPath = GetAreaInfo())
            items = ReadLauncherList(CContentsSettings(*iniPath).m_strLauncherList);
    } catch (const CException&) {
        // A region without settings offers none.
    }
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    int pos = 0;
    CMenu* holder = nullptr;
    // Which numbers the menu holds depends on the list built before, so they are tried in turn
    // until one is found.
    for (UINT nID = ID_INTERNET_INFO_HOLDER; !holder && IsInternetInfoCommand(nID); ++nID)
        holder = frame->GetMenu() ? FindSubMenuByCommand(frame->GetMenu(), nID, pos) : nullptr;
    if (holder) {
        // Deleting moves the next item up to pos, so pos stays fixed until another command or the
        // end is reached.
        while (pos < holder->GetMenuItemCount() && IsInternetInfoCommand(holder->GetMenuItemID(pos)))
            holder->DeleteMenu(static_cast<UINT>(pos), MF_BYPOSITION);
        for (size_t i = 0; i < items.size(); ++i)
            holder->InsertMenu(static_cast<UINT>(pos) + static_cast<UINT>(i), MF_BYPOSITION | MF_STRING,
                               ID_INTERNET_INFO_FIRST + static_cast<UINT>(items[i]), InternetInfoText(items[i]));
        if (items.empty())
            holder->InsertMenu(static_cast<UINT>(pos), MF_BYPOSITION | MF_STRING | MF_GRAYED, ID_INTERNET_INFO_HOLDER,
                               platform::text::Cp932Literal("(なし)").c_str());
        frame->DrawMenuBar();
    }
    frame->SetInternetInfoButtons(items, !m_map.GetAreaCode().IsEmpty());
}

void CKivDoc::OnUpdateInternetInfo(CCmdUI* pCmdUI)
{
    try {
        if (const CString* iniPath = GetAreaInfo(); iniPath && CContentsSettings(*iniPath).IsAtisEnabled())
            pCmdUI->SetCheck(0);
    } catch (const CException&) {
        // A region without settings leaves the item as it is.
    }
}

BOOL CKivDoc::OpenTrafficInfo() { return m_pAtisHost->OpenTrafficInfo(); }

void CKivDoc::OnTrafficInfo() { OpenTrafficInfo(); }
