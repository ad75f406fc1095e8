/*
 * Turns Qt's pressed and released signals into messages to the parent. A press tells at once and
 * starts a timer; each tick kills it, tells again and sets the next, so the delay can differ
 * between repeats.
 */
#include "repeatbutton.h"

#include <QtWidgets/QAbstractButton>

namespace {

constexpr UINT_PTR kRepeatTimer = 1;

} // namespace

void CRepeatButton::Tell()
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(UM_REPEAT_BUTTON, static_cast<WPARAM>(GetDlgCtrlID()), 0);
}

void CRepeatButton::StopRepeat()
{
    if (m_bRepeating)
        KillTimer(kRepeatTimer);
    m_bRepeating = FALSE;
}

BOOL CRepeatButton::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!CWnd::SubclassDlgItem(nID, pParent))
        return FALSE;
    auto* button = qobject_cast<QAbstractButton*>(GetWidget());
    if (!button)
        return FALSE;
    QObject::connect(button, &QAbstractButton::pressed, button, [this] { OnPressed(); });
    QObject::connect(button, &QAbstractButton::released, button, [this] { OnReleased(); });
    return TRUE;
}

void CRepeatButton::OnPressed()
{
    // A second press while the first still counts must not start another timer; it only tells once
    // more.
    if (!m_bPressed && !m_bRepeating) {
        m_bPressed = TRUE;
        m_nRepeats = 0;
        m_bRepeating = SetTimer(kRepeatTimer, CRepeatTiming::DelayBefore(0)) != 0;
    }
    m_bPressed = TRUE;
    Tell();
}

void CRepeatButton::OnReleased()
{
    m_bPressed = FALSE;
    StopRepeat();
}

void CRepeatButton::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kRepeatTimer) {
        CWnd::OnTimer(nIDEvent);
        return;
    }
    KillTimer(kRepeatTimer);
    m_bRepeating = FALSE;
    if (!IsWindowEnabled()) {
        // A disabled button hears no release: the press ends here.
        m_bPressed = FALSE;
        return;
    }
    // A release during the previous Tell comes before the timer is set again, so that last tick
    // finds the button up and stops.
    if (!m_bPressed)
        return;
    Tell();
    // The count goes to 1 before the first use here, which gives 130 milliseconds instead of 1000.
    m_bRepeating = SetTimer(kRepeatTimer, CRepeatTiming::DelayBefore(++m_nRepeats)) != 0;
}
