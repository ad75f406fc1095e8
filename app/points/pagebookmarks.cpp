/*
 * Keeps named map views in a fixed array whose first m_nCount slots are in use, and mirrors them
 * as consecutive menu commands. A record's index is also its command's offset, so adding and
 * removing rebuild the run of items, while renaming changes one item in place.
 */
#include "pagebookmarks.h"

#include "platform/text/cp932.h"
#include "platform/win/menu.h"
#include "platform/win/messagebox.h"

#include <algorithm>
#include <cmath>

using platform::text::Cp932Literal;

namespace {

constexpr double kMsecPerDegree = 3600000.0;

// 35.5 degrees become 127800000; 180 degrees give 648000000, which still fits a 32-bit LONG.
LONG ToMsec(double degrees) { return static_cast<LONG>(std::lround(degrees * kMsecPerDegree)); }

} // namespace

BOOL CPageBookmarkList::Add(const CString& name)
{
    if (m_nCount >= kMaxPageBookmarks) {
        CString message;
        message.Format(Cp932Literal("ブックマークには %d 件以上登録できません!").c_str(), kMaxPageBookmarks);
        AfxMessageBox(message);
        return FALSE;
    }
    const CPlaceView view = m_pHost->GetCurrentView();
    CPageBookmark& record = m_records[static_cast<size_t>(m_nCount)];
    record.name = name;
    record.latitude = ToMsec(view.centre.latitude);
    record.longitude = ToMsec(view.centre.longitude);
    record.area = view.areaCode;
    record.scale = view.layerScale;
    // The count goes up before the menu is rebuilt, since ListInMenu lists only counted records.
    // With three records present, the new one gets index 3 and command 41123.
    ++m_nCount;
    ListInMenu();
    if (m_onAdded)
        m_onAdded(m_nCount - 1);
    return TRUE;
}

void CPageBookmarkList::Rename(int nIndex, const CString& name)
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return;
    m_records[static_cast<size_t>(nIndex)].name = name;
    if (CMenu* menu = FindSubMenuByCommand(m_pHost->GetMenuBar(), ID_PAGE_BOOKMARK_FIRST))
        menu->ModifyMenu(ID_PAGE_BOOKMARK_FIRST + static_cast<UINT>(nIndex), MF_BYCOMMAND | MF_STRING,
                         ID_PAGE_BOOKMARK_FIRST + static_cast<UINT>(nIndex), name);
}

void CPageBookmarkList::Remove(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return;
    // Removing index 1 of four moves records 2 and 3 down to 1 and 2, and their commands with
    // them. The last slot is reset because nothing moves into it.
    std::move(m_records.begin() + nIndex + 1, m_records.end(), m_records.begin() + nIndex);
    m_records.back() = CPageBookmark();
    --m_nCount;
    ListInMenu();
}

BOOL CPageBookmarkList::Show(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return FALSE;
    m_pHost->ShowPageBookmark(m_records[static_cast<size_t>(nIndex)]);
    return TRUE;
}

void CPageBookmarkList::ListInMenu()
{
    CMenu* menu = FindSubMenuByCommand(m_pHost->GetMenuBar(), ID_PAGE_BOOKMARK_FIRST);
    if (!menu)
        return;
    // The run of commands from 41120 up is the list; the items around it stay.
    int first = 0;
    while (first < menu->GetMenuItemCount() && menu->GetMenuItemID(first) != ID_PAGE_BOOKMARK_FIRST)
        ++first;
    // Removal at a fixed position lets the next item slide into it, while the expected command
    // rises by one and ends the loop at the first foreign item.
    for (UINT expected = ID_PAGE_BOOKMARK_FIRST;
         first < menu->GetMenuItemCount() && menu->GetMenuItemID(first) == expected; ++expected)
        menu->RemoveMenu(static_cast<UINT>(first), MF_BYPOSITION);
    if (m_nCount == 0) {
        // The placeholder carries the first command too, because the pop-up is found by that
        // command the next time.
        m_pHost->InsertPageBookmarkItem(menu, Cp932Literal("(なし)").c_str(), 0);
        menu->EnableMenuItem(ID_PAGE_BOOKMARK_FIRST, MF_BYCOMMAND | MF_GRAYED);
        return;
    }
    for (int i = 0; i < m_nCount; ++i)
        m_pHost->InsertPageBookmarkItem(menu, m_records[static_cast<size_t>(i)].name, i);
}
