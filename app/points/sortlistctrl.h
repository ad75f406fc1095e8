#pragma once
// CSortListCtrl: a report list whose rows the user sorts by clicking the
// title header (column 0) or the genre header (column 2); the clicked
// header then shows "▲" or "▼" after its caption, the mark announcing the
// order of the next click. The two sort directions are shared by every
// list of the class and start again at ascending whenever a list is made.
// Each row's item data is a pointer to the CSortListRecord of that row
// (cast from a CSortListRecord*, not from a class derived from it), which
// the row's owner keeps alive. User-interface thread only.

#include "platform/win/listctrl.h"

// The two keys a sortable row offers.
class CSortListRecord {
public:
    virtual ~CSortListRecord() = default;
    virtual CString GetSortTitle() const = 0;
    virtual LONG GetSortGenre() const = 0;
};

class CSortListCtrl : public CListCtrl {
    DECLARE_COMMAND_MAP()
public:
    enum : int { kTitleColumn = 0, kGenreColumn = 2 };

    CSortListCtrl();

    // The order of two rows' records for a column: titles without regard to
    // case, character by character (CP932); genre numbers as numbers; any
    // other column equal. A set flag of the column reverses the order.
    static int CompareRecords(const CSortListRecord& first, const CSortListRecord& second, int nColumn,
                              BOOL bTitleFlag, BOOL bGenreFlag);

    static BOOL s_bTitleFlag;
    static BOOL s_bGenreFlag;

private:
    static int CALLBACK_Compare(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
    void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
    void SetHeader(int nColumn, const char* lpszUtf8Caption, const char* lpszMark);
};
