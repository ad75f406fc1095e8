/*
 * Sorts the rows of a report list when a column header is clicked. The click handler passes the
 * column number through SortItems to the callback, which turns two rows' item data back into
 * records and compares them under the class-wide direction flags. Only after the sort does the
 * handler flip the clicked column's flag and rewrite both captions.
 */
#include "sortlistctrl.h"

#include "platform/text/cp932.h"
#include "platform/text/mbchar.h"

using platform::text::Cp932Literal;

BOOL CSortListCtrl::s_bTitleFlag = FALSE;
BOOL CSortListCtrl::s_bGenreFlag = FALSE;

BEGIN_COMMAND_MAP(CSortListCtrl, CListCtrl)
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
END_COMMAND_MAP()

CSortListCtrl::CSortListCtrl()
{
    s_bTitleFlag = FALSE;
    s_bGenreFlag = FALSE;
}

int CSortListCtrl::CompareRecords(const CSortListRecord& first, const CSortListRecord& second, int nColumn,
                                  BOOL bTitleFlag, BOOL bGenreFlag)
{
    if (nColumn == kTitleColumn) {
        const int order = platform::text::MbsCompareNoCase(first.GetSortTitle().view(), second.GetSortTitle().view());
        return bTitleFlag ? -order : order;
    }
    if (nColumn == kGenreColumn) {
        // Compared, never subtracted: a difference of two far-apart genre
        // numbers does not fit the result.
        const LONG a = first.GetSortGenre(), b = second.GetSortGenre();
        // Genres 3 and 7 give -1, or 1 when the flag is set.
        const int order = a < b ? -1 : (a > b ? 1 : 0);
        return bGenreFlag ? -order : order;
    }
    return 0;
}

int CSortListCtrl::CALLBACK_Compare(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort)
{
    const auto* first = reinterpret_cast<const CSortListRecord*>(lParam1);
    const auto* second = reinterpret_cast<const CSortListRecord*>(lParam2);
    // A row with null item data counts as equal to any other row.
    if (!first || !second)
        return 0;
    return CompareRecords(*first, *second, static_cast<int>(lParamSort), s_bTitleFlag, s_bGenreFlag);
}

void CSortListCtrl::SetHeader(int nColumn, const char* lpszUtf8Caption, const char* lpszMark)
{
    CString text = Cp932Literal(lpszUtf8Caption).c_str();
    if (lpszMark)
        text += Cp932Literal(lpszMark).c_str();
    LVCOLUMN column{};
    // Only the text is marked as valid, so the column keeps its width and alignment.
    column.mask = LVCF_TEXT;
    column.pszText = const_cast<LPTSTR>(static_cast<LPCTSTR>(text));
    SetColumn(nColumn, &column);
}

void CSortListCtrl::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    const int nColumn = reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem;
    // Must run before the flip below, because the callback reads the flags during the sort. A
    // first title click sorts ascending, then leaves the flag TRUE and shows ▲.
    SortItems(CALLBACK_Compare, static_cast<DWORD_PTR>(nColumn));
    if (nColumn == kTitleColumn) {
        s_bTitleFlag = !s_bTitleFlag;
        SetHeader(kTitleColumn, "タイトル", s_bTitleFlag ? " ▲" : " ▼");
        SetHeader(kGenreColumn, "ジャンル", nullptr);
    } else if (nColumn == kGenreColumn) {
        s_bGenreFlag = !s_bGenreFlag;
        SetHeader(kGenreColumn, "ジャンル", s_bGenreFlag ? " ▲" : " ▼");
        // Only the title's mark goes; its flag stays, so the next title click continues from the
        // direction left there.
        SetHeader(kTitleColumn, "タイトル", nullptr);
    }
    *pResult = 0;
}
