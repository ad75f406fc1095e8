/*
 * Builds a QSlider from TBS_ styles and turns the user's actions on it into scroll messages for
 * the parent window. Both ways of making the control end in MakeSlider, which connects the
 * slider's signals to those messages; the CSliderCtrl methods then work on the slider itself.
 * Range, position and steps are kept only in the slider, so without one the setters do nothing and
 * the getters answer 0.
 */
#include "sliderctrl.h"

#include "controlnotify.h"
#include "wndwidget.h"

#include <QtWidgets/QSlider>

IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)

namespace {

// Adding goes towards the larger position, which lies to the right or, in a vertical slider,
// below: hence the DOWN codes. A drag (SliderMove) has no case of its own and falls to
// TB_THUMBTRACK.
UINT CodeOf(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        return TB_LINEDOWN;
    case QAbstractSlider::SliderSingleStepSub:
        return TB_LINEUP;
    case QAbstractSlider::SliderPageStepAdd:
        return TB_PAGEDOWN;
    case QAbstractSlider::SliderPageStepSub:
        return TB_PAGEUP;
    case QAbstractSlider::SliderToMinimum:
        return TB_TOP;
    case QAbstractSlider::SliderToMaximum:
        return TB_BOTTOM;
    default:
        return TB_THUMBTRACK;
    }
}

QSlider* MakeSlider(CWnd* pWnd, DWORD dwStyle, QWidget* pParent)
{
    auto* slider = new CWndWidget<QSlider>(pWnd, false, pParent);
    SetDeclaredStyle(slider, dwStyle);
    const bool vertical = (dwStyle & TBS_VERT) != 0;
    slider->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
    // Qt puts the minimum of a vertical slider at the bottom. Both inversions are needed: the
    // first moves it to the top, the second makes the Up key lower the position to match.
    slider->setInvertedAppearance(vertical);
    slider->setInvertedControls(vertical);
    slider->setRange(0, 100);
    slider->setSingleStep(1);
    slider->setPageStep(20);
    // TBS_NOTICKS wins over TBS_AUTOTICKS, and TBS_BOTH over TBS_TOP.
    if ((dwStyle & TBS_AUTOTICKS) && !(dwStyle & TBS_NOTICKS))
        slider->setTickPosition(dwStyle & TBS_BOTH  ? QSlider::TicksBothSides
                                : dwStyle & TBS_TOP ? QSlider::TicksAbove
                                                    : QSlider::TicksBelow);
    const UINT message = vertical ? WM_VSCROLL : WM_HSCROLL;
    // Qt has moved the slider when it tells of an action, and sets the
    // value afterwards: the position the parent reads is the slider's.
    const auto tell = [slider, message](UINT code) {
        const bool withPosition = code == TB_THUMBTRACK || code == TB_THUMBPOSITION;
        SendToParent(slider, message,
                     MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(withPosition ? slider->sliderPosition() : 0)));
    };
    QObject::connect(slider, &QAbstractSlider::actionTriggered, slider, [tell](int action) {
        const UINT code = CodeOf(action);
        tell(code);
        // A single or page step is over at once, so its end is told here; a drag lasts until
        // sliderReleased. A page step from 40 to 60 sends TB_PAGEDOWN, then TB_ENDTRACK, both with
        // position 0.
        if (code != TB_THUMBTRACK)
            tell(TB_ENDTRACK);
    });
    QObject::connect(slider, &QAbstractSlider::sliderReleased, slider, [tell] {
        tell(TB_THUMBPOSITION);
        tell(TB_ENDTRACK);
    });
    return slider;
}

} // namespace

BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(nullptr, nullptr, dwStyle, rect, pParentWnd, nID);
}

QWidget* CSliderCtrl::NewWidget(QWidget* pParent, DWORD dwStyle) { return MakeSlider(nullptr, dwStyle, pParent); }

QWidget* CSliderCtrl::CreateWidget(const CREATESTRUCT& cs, QWidget* pParent)
{
    return MakeSlider(this, cs.style, pParent);
}

QSlider* CSliderCtrl::Slider() const { return qobject_cast<QSlider*>(GetWidget()); }

// With nMax below nMin, QSlider keeps nMin as the only position: 50..10 becomes 50..50.
void CSliderCtrl::SetRange(int nMin, int nMax, BOOL)
{
    if (QSlider* slider = Slider())
        slider->setRange(nMin, nMax);
}

void CSliderCtrl::GetRange(int& nMin, int& nMax) const
{
    nMin = GetRangeMin();
    nMax = GetRangeMax();
}

int CSliderCtrl::GetRangeMin() const
{
    const QSlider* slider = Slider();
    return slider ? slider->minimum() : 0;
}

int CSliderCtrl::GetRangeMax() const
{
    const QSlider* slider = Slider();
    return slider ? slider->maximum() : 0;
}

// setValue triggers no action, so the parent gets no message.
void CSliderCtrl::SetPos(int nPos)
{
    if (QSlider* slider = Slider())
        slider->setValue(nPos);
}

int CSliderCtrl::GetPos() const
{
    const QSlider* slider = Slider();
    // While the parent handles a step from 40 to 60, value() is still 40 and sliderPosition()
    // already 60.
    return slider ? slider->sliderPosition() : 0;
}

void CSliderCtrl::SetTicFreq(int nFreq)
{
    if (QSlider* slider = Slider())
        slider->setTickInterval(nFreq);
}

int CSliderCtrl::SetLineSize(int nSize)
{
    QSlider* slider = Slider();
    if (!slider)
        return 0;
    const int previous = slider->singleStep();
    slider->setSingleStep(nSize);
    return previous;
}

int CSliderCtrl::SetPageSize(int nSize)
{
    QSlider* slider = Slider();
    if (!slider)
        return 0;
    const int previous = slider->pageStep();
    slider->setPageStep(nSize);
    return previous;
}

int CSliderCtrl::GetLineSize() const
{
    const QSlider* slider = Slider();
    return slider ? slider->singleStep() : 0;
}

int CSliderCtrl::GetPageSize() const
{
    const QSlider* slider = Slider();
    return slider ? slider->pageStep() : 0;
}
