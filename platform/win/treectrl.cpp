/*
 * Forwards the calls of a tree control to the CTreeCtrlWidget behind it, which holds the items.
 * The methods fetch that widget through Tree at each call and give a null, zero, empty or FALSE
 * result when there is none. Those that set text, data, images or state fill a TVITEM whose mask
 * names the fields in use and pass it to SetItem, and the InsertItem overloads all end in the one
 * taking a TVINSERTSTRUCT. GetVertScrollInfo and ScrollLines work on the widget's Qt scroll bar
 * instead.
 */
#include "treectrl.h"

#include "treectrlwidget.h"

#include <QtWidgets/QScrollBar>

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(nullptr, nullptr, dwStyle, rect, pParentWnd, nID);
}

// The widget is made here before any CTreeCtrl is tied to it, hence the null first argument where
// CreateWidget passes this.
QWidget* CTreeCtrl::NewWidget(QWidget* pParent, DWORD dwStyle) { return new CTreeCtrlWidget(nullptr, dwStyle, pParent); }

QWidget* CTreeCtrl::CreateWidget(const CREATESTRUCT& cs, QWidget* pParent)
{
    return new CTreeCtrlWidget(this, cs.style, pParent);
}

// Null both before the window exists and when the widget behind it is of another class, so callers
// test the result before using it.
CTreeCtrlWidget* CTreeCtrl::Tree() const { return dynamic_cast<CTreeCtrlWidget*>(GetWidget()); }

HTREEITEM CTreeCtrl::InsertItem(const TVINSERTSTRUCT* pInsert)
{
    CTreeCtrlWidget* tree = Tree();
    return tree && pInsert ? tree->InsertItem(*pInsert) : nullptr;
}

HTREEITEM CTreeCtrl::InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                                UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    // The values are positional and must follow the field order of TVITEM. Its one text pointer
    // serves reading and writing alike and is not const, hence the cast.
    const TVINSERTSTRUCT insert{hParent,
                                hInsertAfter,
                                {nMask, nullptr, nState, nStateMask, const_cast<LPTSTR>(lpszItem), 0, nImage,
                                 nSelectedImage, 0, lParam}};
    return InsertItem(&insert);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter)
{
    // The mask has to name both image fields for the numbers to count; the overload with text
    // alone leaves those bits out.
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, lpszItem, nImage, nSelectedImage, 0, 0, 0,
                      hParent, hInsertAfter);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem)
{
    CTreeCtrlWidget* tree = Tree();
    return tree ? tree->DeleteItem(hItem) : FALSE;
}

BOOL CTreeCtrl::DeleteAllItems()
{
    CTreeCtrlWidget* tree = Tree();
    return tree ? tree->DeleteAllItems() : FALSE;
}

BOOL CTreeCtrl::GetItem(TVITEM* pItem) const
{
    const CTreeCtrlWidget* tree = Tree();
    return tree && pItem ? tree->GetItem(*pItem) : FALSE;
}

BOOL CTreeCtrl::SetItem(const TVITEM* pItem)
{
    CTreeCtrlWidget* tree = Tree();
    return tree && pItem ? tree->SetItem(*pItem) : FALSE;
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const
{
    const CTreeCtrlWidget* tree = Tree();
    const QTreeWidgetItem* item = tree ? tree->Item(hItem) : nullptr;
    // Taking the label from the Qt item itself, column 0, avoids the buffer and length limit that
    // GetItem with TVIF_TEXT would need.
    return item ? CItemViewWidget::Label(item, 0) : CString();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCTSTR lpszItem)
{
    const TVITEM item{TVIF_TEXT, hItem, 0, 0, const_cast<LPTSTR>(lpszItem), 0, 0, 0, 0, 0};
    return SetItem(&item);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const
{
    TVITEM item{TVIF_PARAM, hItem, 0, 0, nullptr, 0, 0, 0, 0, 0};
    // A result of 0 can mean a failed lookup as well as stored data of 0.
    return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData)
{
    const TVITEM item{TVIF_PARAM, hItem, 0, 0, nullptr, 0, 0, 0, 0, static_cast<LPARAM>(dwData)};
    return SetItem(&item);
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const
{
    TVITEM item{TVIF_IMAGE | TVIF_SELECTEDIMAGE, hItem, 0, 0, nullptr, 0, 0, 0, 0, 0};
    // On failure both of the caller's variables keep their old values.
    if (!GetItem(&item))
        return FALSE;
    nImage = item.iImage;
    nSelectedImage = item.iSelectedImage;
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage)
{
    const TVITEM item{TVIF_IMAGE | TVIF_SELECTEDIMAGE, hItem, 0, 0, nullptr, 0, nImage, nSelectedImage, 0, 0};
    return SetItem(&item);
}

UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const
{
    const CTreeCtrlWidget* tree = Tree();
    // The mask picks the bits wanted: a state of 0x2020 with TVIS_STATEIMAGEMASK gives 0x2000,
    // which is state image index 2.
    return tree ? tree->GetItemState(hItem) & nStateMask : 0;
}

BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask)
{
    // The state image is given in its shifted form: INDEXTOSTATEIMAGEMASK(2) is 0x2000, with
    // TVIS_STATEIMAGEMASK as the mask.
    const TVITEM item{TVIF_STATE, hItem, nState, nStateMask, nullptr, 0, 0, 0, 0, 0};
    return SetItem(&item);
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const { return GetChildItem(hItem) != nullptr; }

UINT CTreeCtrl::GetCount() const
{
    const CTreeCtrlWidget* tree = Tree();
    return tree ? tree->Count() : 0;
}

// The header's inline walkers, such as GetRootItem and GetChildItem, come through here, and so
// does ItemHasChildren. For the root, the selected item and the drop target they pass a null item,
// as the code alone says what is sought.
HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM hItem, UINT nCode) const
{
    const CTreeCtrlWidget* tree = Tree();
    return tree ? tree->GetNextItem(hItem, nCode) : nullptr;
}

BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode)
{
    CTreeCtrlWidget* tree = Tree();
    return tree ? tree->Expand(hItem, nCode) : FALSE;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM hItem)
{
    CTreeCtrlWidget* tree = Tree();
    // TVC_UNKNOWN marks a change made by the program, neither by mouse nor by keyboard.
    return tree ? tree->SelectItem(hItem, TVC_UNKNOWN) : FALSE;
}

BOOL CTreeCtrl::SelectDropTarget(HTREEITEM hItem)
{
    CTreeCtrlWidget* tree = Tree();
    return tree ? tree->SelectDropTarget(hItem) : FALSE;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM hItem)
{
    CTreeCtrlWidget* tree = Tree();
    return tree ? tree->EnsureVisible(hItem) : FALSE;
}

BOOL CTreeCtrl::GetVertScrollInfo(SCROLLINFO* pInfo) const
{
    const CTreeCtrlWidget* tree = Tree();
    if (!tree)
        return FALSE;
    // Qt's range ends at the last position; the old control's maximum is
    // the last row, one page further less one.
    const QScrollBar* bar = tree->verticalScrollBar();
    pInfo->nMin = bar->minimum();
    pInfo->nPage = static_cast<UINT>(bar->pageStep());
    // With 100 rows and a page of 20, Qt's maximum is 80, so nMax is 80 + 20 - 1 = 99, the index
    // of the last row.
    pInfo->nMax = bar->maximum() + bar->pageStep() - 1;
    pInfo->nPos = bar->value();
    // While the user drags the slider this can differ from the value, if the bar does not track
    // the drag.
    pInfo->nTrackPos = bar->sliderPosition();
    return TRUE;
}

void CTreeCtrl::ScrollLines(int nLines)
{
    if (CTreeCtrlWidget* tree = Tree()) {
        QScrollBar* bar = tree->verticalScrollBar();
        // Qt keeps the value within the bar's range, so a count too large stops at the end: from
        // 5, -8 lines of step 1 would give -3 and stops at a minimum of 0.
        bar->setValue(bar->value() + nLines * bar->singleStep());
    }
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    const CTreeCtrlWidget* tree = Tree();
    // Set beforehand so that the caller's flags are filled even when there is no widget to ask.
    UINT flags = TVHT_NOWHERE;
    const HTREEITEM hit = tree ? tree->HitTest(pt, flags) : nullptr;
    if (pFlags)
        *pFlags = flags;
    return hit;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, RECT* lpRect, BOOL bTextOnly) const
{
    const CTreeCtrlWidget* tree = Tree();
    return tree && lpRect ? tree->GetItemRect(hItem, *lpRect, bTextOnly != FALSE) : FALSE;
}

CImageList* CTreeCtrl::CreateDragImage(HTREEITEM hItem)
{
    const CTreeCtrlWidget* tree = Tree();
    return tree ? tree->CreateDragImage(hItem) : nullptr;
}

CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    CTreeCtrlWidget* tree = Tree();
    if (!tree)
        return nullptr;
    if (nImageListType == TVSIL_STATE)
        return tree->SetStateImageList(pImageList);
    // A list type other than normal or state changes nothing and gives null.
    return nImageListType == TVSIL_NORMAL ? tree->SetImageList(pImageList) : nullptr;
}

CImageList* CTreeCtrl::GetImageList(int nImageListType) const
{
    const CTreeCtrlWidget* tree = Tree();
    if (!tree)
        return nullptr;
    // A null result does not tell a missing widget from an unknown list type.
    if (nImageListType == TVSIL_STATE)
        return tree->GetStateImageList();
    return nImageListType == TVSIL_NORMAL ? tree->GetImageList() : nullptr;
}

CEdit* CTreeCtrl::EditLabel(HTREEITEM hItem)
{
    CTreeCtrlWidget* tree = Tree();
    // Null also stands for a missing widget, so the result needs a test before the edit control is
    // used.
    return tree ? tree->EditLabel(hItem) : nullptr;
}

CEdit* CTreeCtrl::GetEditControl() const
{
    const CTreeCtrlWidget* tree = Tree();
    return tree ? tree->GetEditControl() : nullptr;
}
