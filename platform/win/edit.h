#pragma once
// CEdit: an edit control over a QLineEdit, as the framework's controls and
// label editors hand it out. Its text is the window text (CP932).
// User-interface thread only.

#include "wnd.h"

class QLineEdit;

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    // At most nChars bytes of CP932 text can be typed or pasted (what does
    // not fit of a paste is dropped); 0 lifts the limit. Text set by the
    // program is not cut, as on the old platform.
    void LimitText(int nChars = 0);
    // Selects from nStartChar up to nEndChar (-1: the end) and scrolls the
    // selection's end into view; a start of -1 takes the selection away.
    void SetSel(int nStartChar, int nEndChar);
};

// The same limit on any Qt line edit (an editable combo box's, a dialog's).
// A validator the edit had already still applies first.
void LimitEditText(QLineEdit* edit, int nChars);
