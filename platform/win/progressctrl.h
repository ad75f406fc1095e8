#pragma once
// CProgressCtrl: the progress bar over QProgressBar, without text as on
// the old platform. Positions stay inside the range (0..100 at first); a
// step past the upper end starts again at the lower. User-interface thread
// only.

#include "wnd.h"

class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // The control's widget for a dialog that lays it out; a CProgressCtrl
    // takes it over with SubclassDlgItem or DDX_Control.
    static QWidget* NewWidget(QWidget* pParent, DWORD dwStyle);

    void SetRange(short nLower, short nUpper);
    void GetRange(int& nLower, int& nUpper) const;
    // Each returns the position (or step) before.
    int SetPos(int nPos);
    int GetPos() const;
    int OffsetPos(int nPos);
    int SetStep(int nStep);
    int StepIt();

protected:
    QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* pParent) override;

private:
    class QProgressBar* Bar() const;
};
