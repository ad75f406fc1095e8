#pragma once
// CTreeCtrl: the tree control over Qt's tree widget, kept to the old
// control's shapes: items by handle, inserted under a parent after a
// sibling, with text, item data, an image and an image while selected,
// one selected item, a drop-target highlight, in-place label editing and
// dragging. With a state image list (TVSIL_STATE) an item's state image
// (TVIS_STATEIMAGEMASK) stands left of its image; a left press on it
// leaves the selection where it is and is only told to the window
// (WM_LBUTTONDOWN), whose handler gives it a meaning.
//
// It tells its parent what happens with WM_NOTIFY: TVN_SELCHANGING before
// the selection moves (TRUE in *pResult refuses it, whether the user or
// the program asked) and TVN_SELCHANGED after, both with an NMTREEVIEW;
// TVN_BEGINDRAG when the left button drags an item (ptDrag in client
// coordinates; the parent then captures the mouse, shows a drag image and
// marks drop targets with SelectDropTarget); TVN_BEGINLABELEDIT (TRUE
// refuses) and TVN_ENDLABELEDIT (item.pszText NULL when cancelled; TRUE
// keeps the new text) with an NMTVDISPINFO; TVN_KEYDOWN; NM_CLICK,
// NM_DBLCLK and NM_RCLICK. Deleting the selected item selects its next
// sibling, else the one before, else its parent, as the parent is told.
//
// A handle stays valid while its item lives and is not handed out again by
// the same tree; a handle that is no longer valid is refused, never
// followed. Client coordinates are the widget's. User-interface thread
// only.

#include "edit.h"

#include <cstdint>

class CImageList;

// An item's handle: a number, never a pointer to anything.
struct CTreeItemHandle;
using HTREEITEM = CTreeItemHandle*;
inline const HTREEITEM TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x10000));
inline const HTREEITEM TVI_FIRST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFF));
inline const HTREEITEM TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFE));
inline const HTREEITEM TVI_SORT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFD));

enum : DWORD {
    TVS_HASBUTTONS = 0x0001,
    TVS_HASLINES = 0x0002,
    TVS_LINESATROOT = 0x0004,
    TVS_EDITLABELS = 0x0008,
    TVS_DISABLEDRAGDROP = 0x0010,
    TVS_SHOWSELALWAYS = 0x0020,
};

enum : UINT {
    TVIF_TEXT = 0x0001,
    TVIF_IMAGE = 0x0002,
    TVIF_PARAM = 0x0004,
    TVIF_STATE = 0x0008,
    TVIF_HANDLE = 0x0010,
    TVIF_SELECTEDIMAGE = 0x0020,
};
enum : UINT {
    TVIS_SELECTED = 0x0002,
    TVIS_DROPHILITED = 0x0008,
    TVIS_EXPANDED = 0x0020,
    TVIS_STATEIMAGEMASK = 0xF000,  // the state image's index, 1 to 15 (0: none)
};
// The state bits of a state image index: index i shows image i - 1 of the
// state image list.
constexpr UINT INDEXTOSTATEIMAGEMASK(UINT nIndex) { return nIndex << 12; }
enum : UINT { TVE_COLLAPSE = 0x0001, TVE_EXPAND = 0x0002, TVE_TOGGLE = 0x0003 };
enum : UINT {
    TVGN_ROOT = 0x0000,
    TVGN_NEXT = 0x0001,
    TVGN_PREVIOUS = 0x0002,
    TVGN_PARENT = 0x0003,
    TVGN_CHILD = 0x0004,
    TVGN_DROPHILITE = 0x0008,
    TVGN_CARET = 0x0009,
};
enum : UINT { TVC_UNKNOWN = 0, TVC_BYMOUSE = 1, TVC_BYKEYBOARD = 2 };
enum : UINT {
    TVHT_NOWHERE = 0x0001,
    TVHT_ONITEMICON = 0x0002,
    TVHT_ONITEMLABEL = 0x0004,
    TVHT_ONITEMINDENT = 0x0008,
    TVHT_ONITEMRIGHT = 0x0020,
    TVHT_ONITEMSTATEICON = 0x0040,
    TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON,
    TVHT_ABOVE = 0x0100,
    TVHT_BELOW = 0x0200,
    TVHT_TORIGHT = 0x0400,
    TVHT_TOLEFT = 0x0800,
};
enum : int { TVSIL_NORMAL = 0, TVSIL_STATE = 2 };

enum : UINT {
    TVN_FIRST = 0u - 400u,
    TVN_SELCHANGING = TVN_FIRST - 1,
    TVN_SELCHANGED = TVN_FIRST - 2,
    TVN_BEGINDRAG = TVN_FIRST - 7,
    TVN_BEGINLABELEDIT = TVN_FIRST - 10,
    TVN_ENDLABELEDIT = TVN_FIRST - 11,
    TVN_KEYDOWN = TVN_FIRST - 12,
};

struct TVITEM {
    UINT mask;
    HTREEITEM hItem;
    UINT state;
    UINT stateMask;
    LPTSTR pszText;
    int cchTextMax;
    int iImage;
    int iSelectedImage;
    int cChildren;
    LPARAM lParam;
};

struct TVINSERTSTRUCT {
    HTREEITEM hParent;
    HTREEITEM hInsertAfter;
    TVITEM item;
};

// TVN_SELCHANGING, TVN_SELCHANGED (action TVC_), TVN_BEGINDRAG.
struct NMTREEVIEW {
    NMHDR hdr;
    UINT action;
    TVITEM itemOld;
    TVITEM itemNew;
    POINT ptDrag;
};

// TVN_BEGINLABELEDIT, TVN_ENDLABELEDIT.
struct NMTVDISPINFO {
    NMHDR hdr;
    TVITEM item;
};

// TVN_KEYDOWN: the virtual key.
struct NMTVKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
};

class CTreeCtrl : public CWnd {
    DECLARE_DYNAMIC(CTreeCtrl)
public:
    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // The control's widget for a dialog that lays it out; a CTreeCtrl takes
    // it over with SubclassDlgItem or DDX_Control.
    static QWidget* NewWidget(QWidget* pParent, DWORD dwStyle);

    // hInsertAfter is TVI_FIRST, TVI_LAST, TVI_SORT (by MbsCompare among
    // the siblings) or a sibling; NULL when the parent is no item. An item
    // inserted without images shows image 0.
    HTREEITEM InsertItem(const TVINSERTSTRUCT* pInsert);
    HTREEITEM InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState, UINT nStateMask,
                         LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter);
    HTREEITEM InsertItem(LPCTSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
    HTREEITEM InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                         HTREEITEM hInsertAfter = TVI_LAST);
    // Deletes the item and everything below it.
    BOOL DeleteItem(HTREEITEM hItem);
    BOOL DeleteAllItems();

    // LVIF_TEXT copies at most cchTextMax - 1 bytes and a zero.
    BOOL GetItem(TVITEM* pItem) const;
    BOOL SetItem(const TVITEM* pItem);
    CString GetItemText(HTREEITEM hItem) const;
    BOOL SetItemText(HTREEITEM hItem, LPCTSTR lpszItem);
    DWORD_PTR GetItemData(HTREEITEM hItem) const;
    BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);
    BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
    BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage);
    UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const;
    // Only the state image (TVIS_STATEIMAGEMASK) is set this way.
    BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask);
    BOOL ItemHasChildren(HTREEITEM hItem) const;
    UINT GetCount() const;

    HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const;
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    HTREEITEM GetChildItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXT); }
    HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUS); }
    HTREEITEM GetParentItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PARENT); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    HTREEITEM GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }

    BOOL Expand(HTREEITEM hItem, UINT nCode);
    // FALSE when the parent refused the change.
    BOOL SelectItem(HTREEITEM hItem);
    // Marks the item as where a drag would drop (NULL: none).
    BOOL SelectDropTarget(HTREEITEM hItem);
    BOOL EnsureVisible(HTREEITEM hItem);
    // The vertical scroll range, page and position, counted in rows as the
    // old control counted them; FALSE before the control exists.
    BOOL GetVertScrollInfo(SCROLLINFO* pInfo) const;
    // Scrolls by whole rows, up for a negative count (SB_LINEUP, SB_LINEDOWN).
    void ScrollLines(int nLines);

    // The item at a client point and where on it (TVHT_); NULL for none.
    HTREEITEM HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    // In client coordinates: the item's row, or only its text; FALSE for
    // an item that is not shown (a collapsed parent's).
    BOOL GetItemRect(HTREEITEM hItem, RECT* lpRect, BOOL bTextOnly) const;

    // A new image list holding the item's picture (its image and text) for
    // dragging; the caller deletes it. NULL for no item.
    CImageList* CreateDragImage(HTREEITEM hItem);

    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    CImageList* GetImageList(int nImageListType) const;

    // Starts editing an item's label; NULL when the parent refused.
    CEdit* EditLabel(HTREEITEM hItem);
    CEdit* GetEditControl() const;

protected:
    QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* pParent) override;

private:
    class CTreeCtrlWidget* Tree() const;
};
