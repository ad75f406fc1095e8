#pragma once
// CListCtrl: the list control in report view (rows of columns) over Qt's
// tree widget, kept to the old control's shapes: items by row index, item
// data, selection and focus states, an image per row from an image list,
// in-place label editing, header clicks and sorting.
//
// It tells its parent what happens with WM_NOTIFY (handled with ON_NOTIFY
// in the parent's map): LVN_ITEMCHANGING before a row's state changes
// (a handler that sets *pResult to TRUE refuses the change, whether the
// user or the program asked for it), LVN_ITEMCHANGED after; LVN_COLUMNCLICK;
// LVN_BEGINLABELEDIT (TRUE refuses the edit; GetEditControl gives the edit,
// which LimitText limits) and LVN_ENDLABELEDIT (item.pszText NULL when the
// edit was cancelled; TRUE keeps the new text); NM_CLICK, NM_DBLCLK and
// NM_RCLICK with an NMITEMACTIVATE.
//
// Sorted styles compare as MbsCompare does (platform/text/mbchar.h), which
// SortItems callbacks may use too. The view follows the style's type bits:
// report view (LVS_REPORT) shows the rows with the small images; the
// large-icon view (LVS_ICON) lays the rows out as a grid of the normal
// image list's images, and the small-icon view (LVS_SMALLICON) as one of
// the small images; SetView changes it. Labels are edited in report view
// only. Client coordinates are the widget's, the header at the top.
// User-interface thread only.

#include "edit.h"

class CImageList;

enum : DWORD {
    LVS_ICON = 0x0000,
    LVS_REPORT = 0x0001,
    LVS_SMALLICON = 0x0002,
    LVS_SINGLESEL = 0x0004,
    LVS_SHOWSELALWAYS = 0x0008,
    LVS_SORTASCENDING = 0x0010,
    LVS_SORTDESCENDING = 0x0020,
    LVS_AUTOARRANGE = 0x0100,
    LVS_EDITLABELS = 0x0200,
    LVS_OWNERDRAWFIXED = 0x0400,
    LVS_NOCOLUMNHEADER = 0x4000,
    LVS_NOSORTHEADER = 0x8000,
    LVS_TYPEMASK = 0x0003,
};
enum : DWORD { LV_VIEW_ICON = 0x0000, LV_VIEW_DETAILS = 0x0001, LV_VIEW_SMALLICON = 0x0002 };

enum : UINT { LVIF_TEXT = 0x0001, LVIF_IMAGE = 0x0002, LVIF_PARAM = 0x0004, LVIF_STATE = 0x0008 };
enum : UINT {
    LVIS_FOCUSED = 0x0001,
    LVIS_SELECTED = 0x0002,
    LVIS_DROPHILITED = 0x0008,
    LVIS_OVERLAYMASK = 0x0F00,
    LVIS_STATEIMAGEMASK = 0xF000,
};
enum : int { LVNI_ALL = 0x0000, LVNI_FOCUSED = 0x0001, LVNI_SELECTED = 0x0002 };
enum : UINT { LVIR_BOUNDS = 0, LVIR_ICON = 1, LVIR_LABEL = 2 };
enum : int { LVCFMT_LEFT = 0, LVCFMT_RIGHT = 1, LVCFMT_CENTER = 2, LVCFMT_JUSTIFYMASK = 3 };
enum : UINT { LVCF_FMT = 0x0001, LVCF_WIDTH = 0x0002, LVCF_TEXT = 0x0004, LVCF_SUBITEM = 0x0008 };
enum : UINT { LVFI_PARAM = 0x0001, LVFI_STRING = 0x0002, LVFI_PARTIAL = 0x0008, LVFI_WRAP = 0x0020 };
enum : int { LVSIL_NORMAL = 0, LVSIL_SMALL = 1, LVSIL_STATE = 2 };

enum : UINT {
    LVN_FIRST = 0u - 100u,
    LVN_ITEMCHANGING = LVN_FIRST - 0,
    LVN_ITEMCHANGED = LVN_FIRST - 1,
    LVN_BEGINLABELEDIT = LVN_FIRST - 5,
    LVN_ENDLABELEDIT = LVN_FIRST - 6,
    LVN_COLUMNCLICK = LVN_FIRST - 8,
};

struct LVITEM {
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    UINT stateMask;
    LPTSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
};

struct LVCOLUMN {
    UINT mask;
    int fmt;
    int cx;
    LPTSTR pszText;
    int cchTextMax;
    int iSubItem;
};

struct LVFINDINFO {
    UINT flags;
    LPCTSTR psz;
    LPARAM lParam;
};

// LVN_ITEMCHANGING, LVN_ITEMCHANGED (uChanged LVIF_STATE) and
// LVN_COLUMNCLICK (iItem -1, iSubItem the column).
struct NMLISTVIEW {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
};

// LVN_BEGINLABELEDIT and LVN_ENDLABELEDIT.
struct NMLVDISPINFO {
    NMHDR hdr;
    LVITEM item;
};

// NM_CLICK, NM_DBLCLK, NM_RCLICK: the row (-1 for none) and column under
// the mouse, at ptAction in client coordinates.
struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
    UINT uKeyFlags;
};

// Compares the item data of two rows: negative when the first goes first.
using PFNLVCOMPARE = int (*)(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // The control's widget for a dialog that lays it out; a CListCtrl takes
    // it over with SubclassDlgItem or DDX_Control.
    static QWidget* NewWidget(QWidget* pParent, DWORD dwStyle);

    // Columns. InsertColumn gives the column's index, -1 on failure; a
    // width of -1 leaves the column its default width.
    int InsertColumn(int nCol, const LVCOLUMN* pColumn);
    int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                     int nSubItem = -1);
    BOOL DeleteColumn(int nCol);
    // LVCF_TEXT copies at most cchTextMax - 1 bytes and a zero.
    BOOL GetColumn(int nCol, LVCOLUMN* pColumn) const;
    BOOL SetColumn(int nCol, const LVCOLUMN* pColumn);
    int GetColumnWidth(int nCol) const;
    BOOL SetColumnWidth(int nCol, int cx);
    // The width of the text in the list's font, in pixels.
    int GetStringWidth(LPCTSTR lpsz) const;

    // Rows. InsertItem gives the row's index (its sorted place in a sorted
    // list), -1 on failure.
    int GetItemCount() const;
    int InsertItem(const LVITEM* pItem);
    int InsertItem(int nItem, LPCTSTR lpszItem);
    int InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
    int InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    // LVIF_TEXT copies at most cchTextMax - 1 bytes and a zero.
    BOOL GetItem(LVITEM* pItem) const;
    BOOL SetItem(const LVITEM* pItem);
    BOOL SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
                 LPARAM lParam);
    CString GetItemText(int nItem, int nSubItem) const;
    BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
    DWORD_PTR GetItemData(int nItem) const;
    BOOL SetItemData(int nItem, DWORD_PTR dwData);

    // States (LVIS_SELECTED, LVIS_FOCUSED); row -1 sets every row.
    UINT GetItemState(int nItem, UINT nMask) const;
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    BOOL SetItemState(int nItem, LVITEM* pItem);
    // The next row after nItem (-1: from the first) with the states of
    // nFlags (LVNI_ALL: any row); -1 when there is none.
    int GetNextItem(int nItem, int nFlags) const;
    UINT GetSelectedCount() const;
    // The next row after nStart (-1: from the first) whose data or text
    // (whole, or its beginning with LVFI_PARTIAL; without regard to case)
    // matches; -1 when none does.
    int FindItem(LVFINDINFO* pFindInfo, int nStart = -1) const;

    BOOL EnsureVisible(int nItem, BOOL bPartialOK);
    // In client coordinates.
    BOOL GetItemRect(int nItem, RECT* lpRect, UINT nCode) const;
    // Reorders the rows by the comparison of their item data.
    BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData);

    // LV_VIEW_ICON, LV_VIEW_SMALLICON or LV_VIEW_DETAILS (report view),
    // also kept in the style's type bits; -1 for another value.
    DWORD GetView() const;
    int SetView(DWORD iView);

    // The large images (LVSIL_NORMAL) of the large-icon view, the small
    // ones (LVSIL_SMALL) of the other views, and the state images
    // (LVSIL_STATE), which only an owner-drawn list draws; the list stays
    // the caller's.
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    CImageList* GetImageList(int nImageListType) const;

    // Starts editing a row's label; NULL when the parent refused or the row
    // does not exist.
    CEdit* EditLabel(int nItem);
    CEdit* GetEditControl() const;

protected:
    QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* pParent) override;

private:
    class CListCtrlWidget* List() const;

    CImageList* m_pStateImageList = nullptr;
};
