#pragma once
// CSpinButtonCtrl: the up-down control, two arrow buttons that step a
// position within a range, mostly beside an edit (its buddy) that shows the
// position (UDS_SETBUDDYINT, with thousands separated by commas unless
// UDS_NOTHOUSANDS). The buddy is set with SetBuddy or, with UDS_AUTOBUDDY,
// is the control made just before it. The up arrow (the right one with
// UDS_HORZ) moves towards the upper end of the range, whichever number is
// larger; UDS_ARROWKEYS lets the buddy's arrow keys step too.
//
// Each step asks the parent first (UDN_DELTAPOS with an NMUPDOWN; TRUE in
// *pResult refuses it), then sets the buddy's text and sends the parent
// WM_VSCROLL (WM_HSCROLL with UDS_HORZ) with SB_THUMBPOSITION and the new
// position, and SB_ENDSCROLL when the button is let go; the control comes
// as the scroll-bar argument. User-interface thread only.

#include "wnd.h"

enum : DWORD {
    UDS_WRAP = 0x0001,
    UDS_SETBUDDYINT = 0x0002,
    UDS_ALIGNRIGHT = 0x0004,
    UDS_ALIGNLEFT = 0x0008,
    UDS_AUTOBUDDY = 0x0010,
    UDS_ARROWKEYS = 0x0020,
    UDS_HORZ = 0x0040,
    UDS_NOTHOUSANDS = 0x0080,
};

enum : UINT { UDN_FIRST = 0u - 721u, UDN_DELTAPOS = UDN_FIRST - 1 };

struct NMUPDOWN {
    NMHDR hdr;
    int iPos;
    int iDelta;
};

class CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // The control's widget for a dialog that lays it out; a
    // CSpinButtonCtrl takes it over with SubclassDlgItem or DDX_Control.
    static QWidget* NewWidget(QWidget* pParent, DWORD dwStyle);

    // The buddy before.
    CWnd* SetBuddy(CWnd* pWndBuddy);
    CWnd* GetBuddy() const;
    // A new range puts the position inside it. The range starts at 100..0.
    void SetRange(int nLower, int nUpper);
    void GetRange(int& nLower, int& nUpper) const;
    // Puts the position inside the range and shows it in the buddy; the
    // position before.
    int SetPos(int nPos);
    // As the platform answered: the position in the low word, taken from
    // the buddy's text when the buddy shows it; the high word is not 0 when
    // that text is no number of the range (the position is then the last).
    int GetPos() const;

protected:
    QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* pParent) override;

private:
    class CSpinWidget* Spin() const;
};
