#pragma once
// CSliderCtrl: the track bar, a slider over a range, over QSlider. The
// user's moves reach the parent as WM_HSCROLL (WM_VSCROLL with TBS_VERT)
// with a TB_ code, the position for TB_THUMBTRACK and TB_THUMBPOSITION,
// and the control as the scroll-bar argument; each move ends with
// TB_ENDTRACK. What the program sets is not told. A vertical slider has its
// lowest position at the top, as on the old platform. User-interface
// thread only.

#include "wnd.h"

enum : DWORD {
    TBS_AUTOTICKS = 0x0001,
    TBS_VERT = 0x0002,
    TBS_TOP = 0x0004,
    TBS_BOTH = 0x0008,
    TBS_NOTICKS = 0x0010,
};

enum : UINT {
    TB_LINEUP = 0,
    TB_LINEDOWN = 1,
    TB_PAGEUP = 2,
    TB_PAGEDOWN = 3,
    TB_THUMBPOSITION = 4,
    TB_THUMBTRACK = 5,
    TB_TOP = 6,
    TB_BOTTOM = 7,
    TB_ENDTRACK = 8,
};

class CSliderCtrl : public CWnd {
    DECLARE_DYNAMIC(CSliderCtrl)
public:
    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // The control's widget for a dialog that lays it out; a CSliderCtrl
    // takes it over with SubclassDlgItem or DDX_Control.
    static QWidget* NewWidget(QWidget* pParent, DWORD dwStyle);

    // The range starts at 0..100; the position stays inside it.
    void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
    void GetRange(int& nMin, int& nMax) const;
    int GetRangeMin() const;
    int GetRangeMax() const;
    void SetPos(int nPos);
    int GetPos() const;
    // A tick every nFreq positions (with TBS_AUTOTICKS).
    void SetTicFreq(int nFreq);
    // Each returns the size before.
    int SetLineSize(int nSize);
    int SetPageSize(int nSize);
    int GetLineSize() const;
    int GetPageSize() const;

protected:
    QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* pParent) override;

private:
    class QSlider* Slider() const;
};
