#pragma once
// Page bookmarks: the main window's short flat list of named map views
// (position, area, scale), at most 20, listed as the commands 41120 + i of
// the menu-bar pop-up that holds them and shown again when chosen. The
// list lives as long as the main window and is not written to a file.
// User-interface thread only.

#include "placehost.h"

#include "platform/core/cstring.h"

#include <array>
#include <functional>

class CMenu;

constexpr UINT ID_PAGE_BOOKMARK_ADD = 41118;
constexpr UINT ID_PAGE_BOOKMARK_EDIT = 41119;
constexpr UINT ID_PAGE_BOOKMARK_FIRST = 41120;
constexpr int kMaxPageBookmarks = 20;

struct CPageBookmark {
    CString name;  // the menu text and, when shown, the document title
    LONG latitude = 0;   // 1/1000 second
    LONG longitude = 0;  // 1/1000 second
    CString area;
    double scale = 0.0;
};

// What the page bookmarks need of the main window and its document.
class IPageBookmarkHost {
public:
    virtual CMenu* GetMenuBar() = 0;
    // Puts the command 41120 + nIndex with the text where the main window
    // keeps its inserted items.
    virtual void InsertPageBookmarkItem(CMenu* pSubMenu, const char* lpszText, int nIndex) = 0;
    virtual CPlaceView GetCurrentView() = 0;
    // Restores the view (area, scale, position) and takes the name as the title.
    virtual void ShowPageBookmark(const CPageBookmark& record) = 0;

protected:
    ~IPageBookmarkHost() = default;
};

class CPageBookmarkList {
public:
    explicit CPageBookmarkList(IPageBookmarkHost* pHost) : m_pHost(pHost) {}

    int GetCount() const { return m_nCount; }
    const CPageBookmark& GetRecord(int nIndex) const { return m_records[static_cast<size_t>(nIndex)]; }
    // The current view under the name; FALSE (with the message) when all
    // 20 are in use.
    BOOL Add(const CString& name);
    void Rename(int nIndex, const CString& name);
    void Remove(int nIndex);
    // The command 41120 + nIndex: only a page bookmark in use is shown, so
    // "(なし)" and the empty records do nothing.
    BOOL Show(int nIndex);
    // The menu's items again: "(なし)", disabled, when there are none.
    void ListInMenu();
    // Told the index of each page bookmark registered, so that the edit
    // dialog open meanwhile lists it too; none to stop.
    void SetAddedListener(std::function<void(int)> listener) { m_onAdded = std::move(listener); }

private:
    IPageBookmarkHost* m_pHost;
    std::array<CPageBookmark, kMaxPageBookmarks> m_records;
    int m_nCount = 0;
    std::function<void(int)> m_onAdded;
};
