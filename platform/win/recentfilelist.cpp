/*
 * Keeps a fixed number of path slots, filled ones first and blank ones after, and shows them in a
 * menu. ReadList fills the slots from the profile; Add and Remove change them in memory alone, so
 * WriteList must follow for a change to last. UpdateMenu relies on the blanks standing last, for
 * it shows as many leading slots as it counts filled ones.
 */
#include "recentfilelist.h"

#include "cmdui.h"
#include "commandids.h"
#include "menu.h"
#include "winapp.h"

#include <algorithm>

namespace {

constexpr int kMaxEntries = ID_FILE_MRU_FILE16 - ID_FILE_MRU_FILE1 + 1;

} // namespace

// A size below 0 gives an empty list, which Add leaves alone; one above 16 gives 16 slots.
CRecentFileList::CRecentFileList(UINT nStart, const char* lpszSection, const char* lpszEntryFormat, int nSize)
    : m_nStart(nStart), m_strSection(lpszSection), m_strEntryFormat(lpszEntryFormat),
      m_entries(static_cast<size_t>(std::clamp(nSize, 0, kMaxEntries)))
{
}

// With a start of 0 and the format "File%d", index 0 gives "File1".
CString CRecentFileList::EntryName(int nIndex) const
{
    CString name;
    name.Format(m_strEntryFormat, static_cast<int>(m_nStart) + nIndex + 1);
    return name;
}

void CRecentFileList::Add(const char* lpszPathName)
{
    if (m_entries.empty() || !lpszPathName || !*lpszPathName)
        return;
    const CString path(lpszPathName);
    auto found = std::find_if(m_entries.begin(), m_entries.end(),
                              [&path](const CString& entry) { return entry.CompareNoCase(path) == 0; });
    // A new path takes the last slot, blank or oldest, and the rotation brings it to the front: A,
    // B, C with D added becomes D, A, B. Adding b instead gives b, A, C, in the new spelling.
    if (found == m_entries.end())
        found = m_entries.end() - 1;
    std::rotate(m_entries.begin(), found, found + 1);
    m_entries.front() = path;
}

void CRecentFileList::Remove(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetSize())
        return;
    m_entries.erase(m_entries.begin() + nIndex);
    // The blank slot at the end keeps the list's length.
    m_entries.emplace_back();
}

void CRecentFileList::ReadList()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    for (int i = 0; i < GetSize(); ++i)
        m_entries[static_cast<size_t>(i)] = app->GetProfileString(m_strSection, EntryName(i), "");
    // A gap left in the profile closes up.
    std::stable_partition(m_entries.begin(), m_entries.end(), [](const CString& entry) { return !entry.IsEmpty(); });
}

void CRecentFileList::WriteList()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    // A null key deletes the whole section, so that keys of entries since removed do not come back
    // at the next ReadList.
    app->WriteProfileString(m_strSection, nullptr, nullptr);
    for (int i = 0; i < GetSize(); ++i)
        if (!m_entries[static_cast<size_t>(i)].IsEmpty())
            app->WriteProfileString(m_strSection, EntryName(i), m_entries[static_cast<size_t>(i)]);
}

void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI)
{
    CMenu* menu = pCmdUI->m_pMenu;
    // Kept once, before the deletions below take the item's first text away.
    if (m_strOriginal.IsEmpty() && menu)
        menu->GetMenuString(pCmdUI->m_nID, m_strOriginal, MF_BYCOMMAND);
    const int count = static_cast<int>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const CString& entry) { return !entry.IsEmpty(); }));
    if (count == 0) {
        if (!m_strOriginal.IsEmpty())
            pCmdUI->SetText(m_strOriginal);
        pCmdUI->Enable(FALSE);
        return;
    }
    if (!menu)
        return;
    // The entries replace whatever stands at the item: its first text, or
    // the entries of the last time.
    for (int i = 0; i < kMaxEntries; ++i)
        menu->DeleteMenu(pCmdUI->m_nID + static_cast<UINT>(i), MF_BYCOMMAND);
    for (int i = 0; i < count; ++i) {
        CString text;
        text.Format("&%d %s", i + 1, m_entries[static_cast<size_t>(i)].GetString());
        menu->InsertMenu(pCmdUI->m_nIndex + static_cast<UINT>(i), MF_BYPOSITION | MF_STRING,
                         pCmdUI->m_nID + static_cast<UINT>(i), text);
    }
    // The update loop goes on after the last entry.
    pCmdUI->m_nIndex += static_cast<UINT>(count - 1);
    pCmdUI->m_nIndexMax = static_cast<UINT>(menu->GetMenuItemCount());
    pCmdUI->m_bEnableChanged = TRUE;
}
