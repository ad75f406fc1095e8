#pragma once
// CTabCtrl: the tab control over Qt's tab bar: a row of tabs over a
// framed display area in which the parent places what the chosen tab
// shows. The user's change of tab asks the parent first (TCN_SELCHANGING,
// during which GetCurSel still gives the tab being left; TRUE in *pResult
// refuses the change) and tells it after (TCN_SELCHANGE); SetCurSel tells
// nothing. A click on the tabs tells NM_CLICK when the button is released,
// after any change of tab; a change made with the keys tells no click. Tabs keep CP932 text, item data and an image of the image list.
// User-interface thread only.

#include "wnd.h"

class CImageList;

enum : UINT { TCIF_TEXT = 0x0001, TCIF_IMAGE = 0x0002, TCIF_PARAM = 0x0008 };

enum : UINT {
    TCN_FIRST = 0u - 550u,
    TCN_SELCHANGE = TCN_FIRST - 1,
    TCN_SELCHANGING = TCN_FIRST - 2,
};

struct TCITEM {
    UINT mask;
    DWORD dwState;
    DWORD dwStateMask;
    LPTSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
};

class CTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTabCtrl)
public:
    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // The control's widget for a dialog that lays it out; a CTabCtrl takes
    // it over with SubclassDlgItem or DDX_Control.
    static QWidget* NewWidget(QWidget* pParent, DWORD dwStyle);

    // The new tab's index (clamped to the end); -1 on failure.
    int InsertItem(int nItem, const TCITEM* pTabCtrlItem);
    int InsertItem(int nItem, LPCTSTR lpszItem);
    int InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    // TCIF_TEXT copies at most cchTextMax - 1 bytes and a zero.
    BOOL GetItem(int nItem, TCITEM* pTabCtrlItem) const;
    BOOL SetItem(int nItem, const TCITEM* pTabCtrlItem);

    // The chosen tab, -1 for none; SetCurSel gives the one before.
    int GetCurSel() const;
    int SetCurSel(int nItem);

    // The display area of a window rectangle (bLarger FALSE), or the
    // window rectangle around a display area (TRUE), in the same
    // coordinates.
    void AdjustRect(BOOL bLarger, RECT* lpRect) const;
    // In client coordinates.
    BOOL GetItemRect(int nItem, RECT* lpRect) const;

    CImageList* SetImageList(CImageList* pImageList);
    CImageList* GetImageList() const;

protected:
    QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* pParent) override;

private:
    class CTabWidget* Tabs() const;
};
