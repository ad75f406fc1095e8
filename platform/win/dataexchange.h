#pragma once
// Dialog data exchange and validation: DoDataExchange moves values between
// a dialog's members and its controls (found by identifier), into the
// controls when a dialog opens and out of them, checked, when OK is
// pressed. A value that cannot be read or is out of range is reported in a
// message box, its control gets the focus and the exchange stops
// (CUserException, caught by UpdateData). Texts are CP932; lengths count
// bytes. User-interface thread only.

#include "platform/core/cstring.h"
#include "platform/core/exceptions.h"

class CWnd;

// Ends an exchange after the user was told what is wrong.
class CUserException : public CException {
public:
    const char* what() const noexcept override { return "user exception"; }
};

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    // The control with the identifier, which a failure then points at; NULL
    // when the template has no such control (the value is then left alone).
    CWnd* PrepareCtrl(int nIDC);
    CWnd* PrepareEditCtrl(int nIDC);
    // Focuses the last prepared control (selecting an edit's text) and stops.
    [[noreturn]] void Fail();
    // The control the last DDX_ call prepared, which a DDV_ call checks.
    CWnd* GetLastControl() const { return m_pLastControl; }

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

private:
    CWnd* m_pLastControl = nullptr;
    bool m_bEditLastControl = false;
};

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, short& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
// Check box: BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// The index of the checked radio button of the group that starts at nIDC
// (its button group, or the radio buttons that follow it in its parent); -1
// for none.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
// Combo box: the selected index (-1 for none), or the text.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
// List box: the selected row, -1 for none (of a list that selects several
// rows, the row with the focus).
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
// Slider (track bar): its position.
void DDX_Slider(CDataExchange* pDX, int nIDC, int& value);

// Checked only when saving. DDV_MaxChars, when the controls are filled,
// also keeps the user from typing more than nChars bytes into the edit of
// the DDX_Text before it.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal);
void DDV_MaxChars(CDataExchange* pDX, CString const& value, int nChars);
