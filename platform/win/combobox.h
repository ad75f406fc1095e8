#pragma once
// CComboBox: a combo box over QComboBox, the class a dialog lays a combo
// box out as: a drop-down list (CBS_DROPDOWNLIST) or an edit with a list
// (CBS_DROPDOWN, CBS_SIMPLE). Lines keep CP932 text and item data; a
// sorted box (CBS_SORT) puts each added line at its place by MbsCompare
// (platform/text/mbchar.h). Adding lines selects none of them. Failures
// answer CB_ERR. The parent hears of the user's choice (CBN_SELCHANGE) and
// typing (CBN_EDITCHANGE) with WM_COMMAND. User-interface thread only.

#include "controlstyles.h"
#include "wnd.h"

class QComboBox;

enum : int { CB_OKAY = 0, CB_ERR = -1 };

class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // A combo box's widget for a dialog that lays it out with this style.
    static QWidget* NewWidget(QWidget* pParent, DWORD dwStyle);

    int GetCount() const;
    // The new line's index: its sorted place in a sorted box, else the end.
    int AddString(LPCTSTR lpszString);
    // At nIndex (-1: the end), sorted or not.
    int InsertString(int nIndex, LPCTSTR lpszString);
    // The number of lines left.
    int DeleteString(UINT nIndex);
    void ResetContent();
    // The line's text and its length in bytes.
    int GetLBText(int nIndex, CString& rString) const;
    int GetLBTextLen(int nIndex) const;
    DWORD_PTR GetItemData(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const;

    // The selected line; CB_ERR for none. SetCurSel(-1) clears the
    // selection and the edit (and answers CB_ERR, as the platform did).
    int GetCurSel() const;
    int SetCurSel(int nSelect);

    // At most nMaxChars bytes of CP932 text can be typed into the edit; 0
    // lifts the limit. FALSE for a drop-down list, which has no edit.
    BOOL LimitText(int nMaxChars);

protected:
    QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* pParent) override;

private:
    QComboBox* Combo() const;
};
