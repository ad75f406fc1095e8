#pragma once
// The recent-file list: the last opened files, newest first, kept in the
// application's profile (section "Recent File List", keys "File1"...), and
// shown in a menu in place of the item ID_FILE_MRU_FILE1 as "&1 path" ...
// Paths compare without regard to case, as the file system they came from
// did. User-interface thread only.

#include "platform/core/cstring.h"

#include <vector>

class CCmdUI;

class CRecentFileList {
public:
    // nStart is the index of the first entry's key number minus one; at most
    // 16 entries, the number of commands the menu has.
    CRecentFileList(UINT nStart, const char* lpszSection, const char* lpszEntryFormat, int nSize);
    virtual ~CRecentFileList() = default;

    int GetSize() const { return static_cast<int>(m_entries.size()); }
    CString& operator[](int nIndex) { return m_entries[static_cast<size_t>(nIndex)]; }

    // To the front; an entry already there moves up instead of repeating.
    virtual void Add(const char* lpszPathName);
    virtual void Remove(int nIndex);
    virtual void ReadList();
    virtual void WriteList();
    // Puts the entries into the menu at the update item; with none, the item
    // keeps its first text and is grayed.
    virtual void UpdateMenu(CCmdUI* pCmdUI);

private:
    CString EntryName(int nIndex) const;

    UINT m_nStart;
    CString m_strSection;
    CString m_strEntryFormat;
    std::vector<CString> m_entries;
    CString m_strOriginal;
};
