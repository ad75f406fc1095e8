#pragma once
// CSortListCtrl: a list in report view whose rows are sorted by title
// (column 0) or genre (column 2) when the column's header is clicked; the
// header shows the order the next click gives ("タイトル ▲" after an
// ascending sort). The two orders are shared by every such list and start
// ascending whenever a list is made. Each row's item data points to a
// CSortListRecord that the owning dialog keeps alive while the row shows
// it. Embedded by the point registration dialog, which owns it;
// user-interface thread only.

#include "platform/win/cmdtarget.h"
#include "platform/win/listctrl.h"

// What a sortable row's item data points to (the registered points).
class CSortListRecord {
public:
    virtual const CString& GetSortTitle() const = 0;
    virtual int GetSortGenre() const = 0;

protected:
    ~CSortListRecord() = default;
};

class CSortListCtrl : public CListCtrl {
public:
    CSortListCtrl();

    // The comparison of two rows' records for a column (0 title, 2 genre,
    // any other column equal) in the shared orders.
    static int CompareRecords(LPARAM lParam1, LPARAM lParam2, LPARAM lParamColumn);

    static BOOL IsTitleDescending() { return s_bTitleDescending; }
    static BOOL IsGenreDescending() { return s_bGenreDescending; }

protected:
    void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_COMMAND_MAP()

private:
    void SetHeader(int nCol, const char* lpszUtf8Title);

    static BOOL s_bTitleDescending;
    static BOOL s_bGenreDescending;
};
