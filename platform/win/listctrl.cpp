/*
 * Passes the list control's calls on to a CListCtrlWidget, which holds the columns, rows and
 * views. The shorter overloads pack their arguments into an LVITEM or LVCOLUMN, whose mask says
 * which fields count, and end in the overload that takes the structure. Without the widget a call
 * falls back on an answer such as -1, FALSE or 0. The state image list is the exception: it is
 * kept in this class and works without a widget.
 */
#include "listctrl.h"

#include "listctrlwidget.h"

#include "platform/text/qtext.h"

#include <utility>

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(nullptr, nullptr, dwStyle, rect, pParentWnd, nID);
}

// Made with no CWnd behind it, for a control that takes the widget over later; CreateWidget passes
// this object instead.
QWidget* CListCtrl::NewWidget(QWidget* pParent, DWORD dwStyle) { return new CListCtrlWidget(nullptr, dwStyle, pParent); }

QWidget* CListCtrl::CreateWidget(const CREATESTRUCT& cs, QWidget* pParent)
{
    return new CListCtrlWidget(this, cs.style, pParent);
}

// Null when nothing is attached or when the widget is of another class, so the callers' null
// branches cover both.
CListCtrlWidget* CListCtrl::List() const { return dynamic_cast<CListCtrlWidget*>(GetWidget()); }

int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* pColumn)
{
    CListCtrlWidget* list = List();
    return list && pColumn ? list->InsertColumn(nCol, *pColumn) : -1;
}

int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem)
{
    // The cast is needed because LVCOLUMN has one non-const text pointer, shared with GetColumn,
    // which writes through it.
    LVCOLUMN column{LVCF_TEXT | LVCF_FMT, nFormat, nWidth, const_cast<LPTSTR>(lpszColumnHeading), 0, nSubItem};
    // A width of -1 is left out of the mask, so it is not offered as a real width: the mask stays
    // 0x5 without one and becomes 0x7 for a width of 80.
    if (nWidth != -1)
        column.mask |= LVCF_WIDTH;
    return InsertColumn(nCol, &column);
}

BOOL CListCtrl::DeleteColumn(int nCol)
{
    CListCtrlWidget* list = List();
    return list ? list->DeleteColumn(nCol) : FALSE;
}

BOOL CListCtrl::GetColumn(int nCol, LVCOLUMN* pColumn) const
{
    CListCtrlWidget* list = List();
    return list && pColumn ? list->GetColumn(nCol, *pColumn) : FALSE;
}

BOOL CListCtrl::SetColumn(int nCol, const LVCOLUMN* pColumn)
{
    CListCtrlWidget* list = List();
    return list && pColumn ? list->SetColumn(nCol, *pColumn) : FALSE;
}

int CListCtrl::GetColumnWidth(int nCol) const
{
    // Asks for the width alone, so no text buffer is needed. A result of 0 can mean a missing
    // column as well as a zero width.
    LVCOLUMN column{LVCF_WIDTH, 0, 0, nullptr, 0, 0};
    return GetColumn(nCol, &column) ? column.cx : 0;
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx)
{
    // The mask names only the width, which marks the null heading and zero format as not given.
    const LVCOLUMN column{LVCF_WIDTH, 0, cx, nullptr, 0, 0};
    return SetColumn(nCol, &column);
}

int CListCtrl::GetStringWidth(LPCTSTR lpsz) const
{
    const CListCtrlWidget* list = List();
    // Font metrics measure Qt strings, hence the conversion. The result is the bare text, without
    // cell margins, so a column fitted to it needs some extra.
    return list && lpsz ? list->fontMetrics().horizontalAdvance(platform::text::ToQString(lpsz)) : 0;
}

int CListCtrl::GetItemCount() const
{
    const CListCtrlWidget* list = List();
    // Rows are the top-level items of the tree widget.
    return list ? list->topLevelItemCount() : 0;
}

int CListCtrl::InsertItem(const LVITEM* pItem)
{
    CListCtrlWidget* list = List();
    return list && pItem ? list->InsertItem(*pItem) : -1;
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem)
{
    // The zeros are fillers: the mask names only the text, so state, image and data count as not
    // given.
    return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0);
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage)
{
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}

int CListCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                          LPARAM lParam)
{
    // The sub-item is fixed at 0, so an insertion supplies the first column's text; SetItemText
    // fills the other columns afterwards.
    const LVITEM item{nMask, nItem, 0, nState, nStateMask, const_cast<LPTSTR>(lpszItem), 0, nImage, lParam};
    return InsertItem(&item);
}

BOOL CListCtrl::DeleteItem(int nItem)
{
    CListCtrlWidget* list = List();
    return list ? list->DeleteItem(nItem) : FALSE;
}

BOOL CListCtrl::DeleteAllItems()
{
    CListCtrlWidget* list = List();
    return list ? list->DeleteAllItems() : FALSE;
}

BOOL CListCtrl::GetItem(LVITEM* pItem) const
{
    const CListCtrlWidget* list = List();
    return list && pItem ? list->GetItem(*pItem) : FALSE;
}

BOOL CListCtrl::SetItem(const LVITEM* pItem)
{
    CListCtrlWidget* list = List();
    return list && pItem ? list->SetItem(*pItem) : FALSE;
}

BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState,
                        UINT nStateMask, LPARAM lParam)
{
    const LVITEM item{nMask, nItem, nSubItem, nState, nStateMask, const_cast<LPTSTR>(lpszItem), 0, nImage, lParam};
    return SetItem(&item);
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    const CListCtrlWidget* list = List();
    return list ? list->ItemText(nItem, nSubItem) : CString();
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText)
{
    return SetItem(nItem, nSubItem, LVIF_TEXT, lpszText, 0, 0, 0, 0);
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    // Only the data is requested. A failed read gives 0, the same as a row whose data is 0.
    LVITEM item{LVIF_PARAM, nItem, 0, 0, 0, nullptr, 0, 0, 0};
    return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    // Item data belongs to the whole row, hence sub-item 0; with LVIF_PARAM alone in the mask, the
    // null text does not stand for an empty label.
    return SetItem(nItem, 0, LVIF_PARAM, nullptr, 0, 0, 0, static_cast<LPARAM>(dwData));
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const
{
    const CListCtrlWidget* list = List();
    return list ? list->GetItemState(nItem, nMask) : 0;
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    CListCtrlWidget* list = List();
    return list ? list->SetItemState(nItem, nState, nMask) : FALSE;
}

BOOL CListCtrl::SetItemState(int nItem, LVITEM* pItem)
{
    // Takes only state and stateMask from the structure: the row is nItem, whatever pItem->iItem
    // holds, and the structure's mask is not consulted.
    return pItem ? SetItemState(nItem, pItem->state, pItem->stateMask) : FALSE;
}

int CListCtrl::GetNextItem(int nItem, int nFlags) const
{
    const CListCtrlWidget* list = List();
    // Feeding each result back in walks the matches: with rows 1 and 4 selected, starting at -1
    // with LVNI_SELECTED gives 1, then 4, then -1.
    return list ? list->GetNextItem(nItem, nFlags) : -1;
}

UINT CListCtrl::GetSelectedCount() const
{
    const CListCtrlWidget* list = List();
    return list ? list->GetSelectedCount() : 0;
}

int CListCtrl::FindItem(LVFINDINFO* pFindInfo, int nStart) const
{
    const CListCtrlWidget* list = List();
    return list && pFindInfo ? list->FindItem(*pFindInfo, nStart) : -1;
}

BOOL CListCtrl::EnsureVisible(int nItem, BOOL)
{
    CListCtrlWidget* list = List();
    return list ? list->EnsureVisible(nItem) : FALSE;
}

BOOL CListCtrl::GetItemRect(int nItem, RECT* lpRect, UINT nCode) const
{
    const CListCtrlWidget* list = List();
    return list && lpRect ? list->GetItemRect(nItem, *lpRect, nCode) : FALSE;
}

BOOL CListCtrl::SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData)
{
    CListCtrlWidget* list = List();
    // The comparison receives the rows' item data, not their indexes, so the data must be set
    // before sorting. dwData reaches it as its third argument.
    return list ? list->SortItems(pfnCompare, static_cast<LPARAM>(dwData)) : FALSE;
}

DWORD CListCtrl::GetView() const
{
    const CListCtrlWidget* list = List();
    return list ? list->View() : LV_VIEW_DETAILS;
}

int CListCtrl::SetView(DWORD iView)
{
    CListCtrlWidget* list = List();
    // The widget decides first; a refused view leaves the style bits as they were, so the two stay
    // in agreement.
    if (!list || !list->SetView(iView))
        return -1;
    // The view values equal the style's type bits, for instance 2 for small icons in both, so
    // iView can be stored directly. Clearing the whole type mask matters because the large-icon
    // view is 0 and could not remove old bits by itself.
    ModifyStyle(LVS_TYPEMASK, iView);
    return 1;
}

CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    CListCtrlWidget* list = List();
    switch (nImageListType) {
    case LVSIL_STATE:
        // Returns the list set before and stores the new one. Neither is deleted here, so the
        // caller must keep a list alive for as long as it is set.
        return std::exchange(m_pStateImageList, pImageList);
    case LVSIL_NORMAL:
        return list ? list->SetNormalImageList(pImageList) : nullptr;
    case LVSIL_SMALL:
        return list ? list->SetImageList(pImageList) : nullptr;
    default:
        return nullptr;
    }
}

CImageList* CListCtrl::GetImageList(int nImageListType) const
{
    const CListCtrlWidget* list = List();
    // Reads each kind from where SetImageList put it; a type that is none of the three gives NULL.
    switch (nImageListType) {
    case LVSIL_STATE:
        return m_pStateImageList;
    case LVSIL_NORMAL:
        return list ? list->NormalImageList() : nullptr;
    case LVSIL_SMALL:
        return list ? list->GetImageList() : nullptr;
    default:
        return nullptr;
    }
}

CEdit* CListCtrl::EditLabel(int nItem)
{
    CListCtrlWidget* list = List();
    return list ? list->EditLabel(nItem) : nullptr;
}

CEdit* CListCtrl::GetEditControl() const
{
    const CListCtrlWidget* list = List();
    return list ? list->GetEditControl() : nullptr;
}
