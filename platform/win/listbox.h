#pragma once
// CListBox and CCheckListBox: list boxes over QListWidget, the class a
// dialog lays a list box out as. Lines keep CP932 text and item data; a
// sorted box (LBS_SORT) puts each added line at its place by MbsCompare
// (platform/text/mbchar.h); LBS_EXTENDEDSEL and LBS_MULTIPLESEL select
// many lines. Failures answer LB_ERR. The parent hears of the user's
// selections (LBN_SELCHANGE), double clicks (LBN_DBLCLK) and checks
// (CLBN_CHKCHANGE) with WM_COMMAND; what the program changes is not told.
// User-interface thread only.

#include "controlstyles.h"
#include "wnd.h"

class QListWidget;

enum : int { LB_OKAY = 0, LB_ERR = -1 };

class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // A list box's widget for a dialog that lays it out with this style.
    static QWidget* NewWidget(QWidget* pParent, DWORD dwStyle);

    int GetCount() const;
    // The new line's index: its sorted place in a sorted box, else the end.
    int AddString(LPCTSTR lpszItem);
    // At nIndex (-1: the end), sorted or not.
    int InsertString(int nIndex, LPCTSTR lpszItem);
    // The number of lines left.
    int DeleteString(UINT nIndex);
    void ResetContent();
    // The text's length in bytes.
    int GetText(int nIndex, CString& rString) const;
    int GetTextLen(int nIndex) const;
    DWORD_PTR GetItemData(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const;

    // A single-selection box's selected line; LB_ERR for none or for a box
    // that selects many. SetCurSel(-1) clears the selection (and answers
    // LB_ERR, as the platform did).
    int GetCurSel() const;
    int SetCurSel(int nSelect);
    // Whether the line is selected (> 0), in any box.
    int GetSel(int nIndex) const;
    // In a box that selects many: one line, or every line for -1.
    int SetSel(int nIndex, BOOL bSelect = TRUE);
    int GetSelCount() const;
    // The item shown first at the top of the list; LB_ERR out of range.
    int GetTopIndex() const;
    int SetTopIndex(int nIndex);
    // The selected lines in order, at most nMaxItems; their number.
    int GetSelItems(int nMaxItems, int* rgIndex) const;

protected:
    QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* pParent) override;
    // A line was just made (a check list box gives it a check box).
    virtual void PrepareLine(int nIndex);
    QListWidget* List() const;

private:
    bool SelectsMany() const;
};

class CCheckListBox : public CListBox {
    DECLARE_DYNAMIC(CCheckListBox)
public:
    // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE; the first for a line
    // that does not exist.
    int GetCheck(int nIndex) const;
    void SetCheck(int nIndex, int nCheck);
    // A disabled line shows greyed and cannot be ticked or chosen.
    void Enable(int nIndex, BOOL bEnabled = TRUE);
    BOOL IsEnabled(int nIndex) const;

protected:
    void PrepareLine(int nIndex) override;
};
