/*
 * Puts the old control's calls onto a QProgressBar, which itself holds the range, the position
 * and, as a property, the step. The object keeps no copy, so it can be attached to a bar made by
 * NewWidget and find its state there. Without a bar the setters do nothing and the values read as
 * 0.
 */
#include "progressctrl.h"

#include "wndinternal.h"
#include "wndwidget.h"

#include <QtWidgets/QProgressBar>

#include <algorithm>

IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

namespace {

// The step goes with the bar, for a window object that takes it over.
constexpr const char* kStepProperty = "kivProgressStep";

QProgressBar* MakeBar(CWnd* pWnd, DWORD dwStyle, QWidget* pParent)
{
    auto* bar = new CWndWidget<QProgressBar>(pWnd, false, pParent);
    SetDeclaredStyle(bar, dwStyle);
    bar->setProperty(kStepProperty, 10);
    bar->setTextVisible(false);
    bar->setRange(0, 100);
    bar->setValue(0);
    return bar;
}

} // namespace

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(nullptr, nullptr, dwStyle, rect, pParentWnd, nID);
}

QWidget* CProgressCtrl::NewWidget(QWidget* pParent, DWORD dwStyle) { return MakeBar(nullptr, dwStyle, pParent); }

QWidget* CProgressCtrl::CreateWidget(const CREATESTRUCT& cs, QWidget* pParent)
{
    return MakeBar(this, cs.style, pParent);
}

// Null before the window is made, and when the widget is no progress bar.
QProgressBar* CProgressCtrl::Bar() const { return qobject_cast<QProgressBar*>(GetWidget()); }

void CProgressCtrl::SetRange(short nLower, short nUpper)
{
    if (QProgressBar* bar = Bar()) {
        // Qt resets a bar whose value falls outside the new range to one below its minimum; the
        // clamp brings it back inside. At 80 in 0..100, a new range of 0..50 gives 0, not 50.
        bar->setRange(nLower, nUpper);
        bar->setValue(std::clamp(bar->value(), bar->minimum(), bar->maximum()));
    }
}

void CProgressCtrl::GetRange(int& nLower, int& nUpper) const
{
    const QProgressBar* bar = Bar();
    nLower = bar ? bar->minimum() : 0;
    nUpper = bar ? bar->maximum() : 0;
}

int CProgressCtrl::SetPos(int nPos)
{
    QProgressBar* bar = Bar();
    if (!bar)
        return 0;
    const int previous = bar->value();
    // Qt ignores a value outside the range, so without the clamp the bar would stay where it was.
    bar->setValue(std::clamp(nPos, bar->minimum(), bar->maximum()));
    return previous;
}

int CProgressCtrl::GetPos() const
{
    const QProgressBar* bar = Bar();
    return bar ? bar->value() : 0;
}

// Stops at the ends, where StepIt goes round: 95 moved by 10 shows 100.
int CProgressCtrl::OffsetPos(int nPos) { return SetPos(GetPos() + nPos); }

int CProgressCtrl::SetStep(int nStep)
{
    QProgressBar* bar = Bar();
    if (!bar)
        return 0;
    const int previous = bar->property(kStepProperty).toInt();
    bar->setProperty(kStepProperty, nStep);
    return previous;
}

int CProgressCtrl::StepIt()
{
    QProgressBar* bar = Bar();
    if (!bar)
        return 0;
    // With the range 0..100 and step 10, 90 goes to 100 and 95 to 0, as 105 is past the end. A
    // negative step stops at the lower end.
    const int next = bar->value() + bar->property(kStepProperty).toInt();
    return SetPos(next > bar->maximum() ? bar->minimum() : next);
}
