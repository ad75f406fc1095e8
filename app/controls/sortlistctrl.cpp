/*
 * Sorts the rows by title or genre on a header click and marks the sorted column in its header
 * text. OnColumnClick sorts with CompareRecords, then flips that column's order and rewrites both
 * headers. The flip must follow the sort, because the comparison reads the same static flags.
 */
#include "sortlistctrl.h"

#include "platform/text/cp932.h"
#include "platform/text/mbchar.h"

#include <string>
#include <utility>

namespace {

constexpr int kTitleColumn = 0;
constexpr int kGenreColumn = 2;

} // namespace

BOOL CSortListCtrl::s_bTitleDescending = FALSE;
BOOL CSortListCtrl::s_bGenreDescending = FALSE;

BEGIN_COMMAND_MAP(CSortListCtrl, CListCtrl)
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
END_COMMAND_MAP()

CSortListCtrl::CSortListCtrl()
{
    s_bTitleDescending = FALSE;
    s_bGenreDescending = FALSE;
}

int CSortListCtrl::CompareRecords(LPARAM lParam1, LPARAM lParam2, LPARAM lParamColumn)
{
    const auto* first = reinterpret_cast<const CSortListRecord*>(lParam1);
    const auto* second = reinterpret_cast<const CSortListRecord*>(lParam2);
    // A row without a record sorts as equal to any other.
    if (!first || !second)
        return 0;
    switch (lParamColumn) {
    case kTitleColumn:
        // Swapping the records reverses the order, so one comparison serves both directions.
        if (s_bTitleDescending)
            std::swap(first, second);
        return platform::text::MbsCompareNoCase(first->GetSortTitle().view(), second->GetSortTitle().view());
    case kGenreColumn:
        if (s_bGenreDescending)
            std::swap(first, second);
        // Only the sign counts: genre 2 against 5 gives -3, so the first row goes first.
        return first->GetSortGenre() - second->GetSortGenre();
    default:
        return 0;
    }
}

void CSortListCtrl::SetHeader(int nCol, const char* lpszUtf8Title)
{
    // Kept in a named string because the column structure points into its buffer until SetColumn
    // returns.
    std::string title = platform::text::Cp932Literal(lpszUtf8Title);
    LVCOLUMN column{LVCF_TEXT, 0, 0, title.data(), 0, 0};
    SetColumn(nCol, &column);
}

void CSortListCtrl::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    const int nCol = reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem;
    SortItems(&CompareRecords, static_cast<DWORD_PTR>(nCol));
    if (nCol == kTitleColumn) {
        s_bTitleDescending = !s_bTitleDescending;
        SetHeader(kTitleColumn, s_bTitleDescending ? "タイトル ▲" : "タイトル ▼");
        // The other column loses its arrow but keeps its order flag for its next click.
        SetHeader(kGenreColumn, "ジャンル");
    } else if (nCol == kGenreColumn) {
        s_bGenreDescending = !s_bGenreDescending;
        SetHeader(kGenreColumn, s_bGenreDescending ? "ジャンル ▲" : "ジャンル ▼");
        SetHeader(kTitleColumn, "タイトル");
    }
    *pResult = 0;
}
