/*
 * Drives the tip through three states on a single-shot timer: resting counts ticks until a
 * look-up, showing polls the object under the cursor, hiding takes the tip away. Step carries out
 * one state and returns the delay after which the timer's lambda runs the next. Derived classes
 * supply the cursor and the look-up.
 */
#include "hovertipmachine.h"

#include "platform/win/cursor.h"
#include "platform/win/tipwnd.h"
#include "platform/win/wnd.h"

#include <QtCore/QTimer>

CHoverTipMachine::CHoverTipMachine(int nRests, bool bStill) : m_nRestsBeforeLookUp(nRests), m_bStill(bStill) {}

CHoverTipMachine::~CHoverTipMachine() { StopTips(); }

void CHoverTipMachine::StartTips(CWnd* pMap)
{
    if (m_pTip)
        return;
    m_pMap = pMap;
    m_pTip = std::make_unique<CTipWnd>();
    if (m_pMap && m_pMap->GetSafeHwnd())
        m_pTip->Create(m_pMap, 0);
    m_bShown = false;
    Rest(CursorPoint());
    m_pTimer = std::make_unique<QTimer>();
    m_pTimer->setSingleShot(true);
    QObject::connect(m_pTimer.get(), &QTimer::timeout, [this] { m_pTimer->start(Step()); });
    m_pTimer->start(kRestMs);
}

void CHoverTipMachine::StopTips()
{
    // The timer goes first, so that no step runs while the tip window is being taken down.
    m_pTimer.reset();
    if (m_pTip) {
        if (m_pTip->GetSafeHwnd())
            m_pTip->DestroyWindow();
        m_pTip.reset();
    }
    m_bShown = false;
}

void CHoverTipMachine::Rest(const CPoint& from)
{
    m_state = State::resting;
    m_rested = from;
    m_nRests = 0;
    m_pShownObject = nullptr;
}

bool CHoverTipMachine::IsProgramInFront() const
{
    return m_pMap && m_pMap->GetSafeHwnd() && m_pMap->IsOwnWindowActive();
}

int CHoverTipMachine::Step()
{
    // Without its window the tip has nowhere to show: the machine rests.
    if (!m_pTip || !m_pTip->GetSafeHwnd())
        return kRestMs;
    const CPoint cursor = CursorPoint();
    CString text;
    switch (m_state) {
    case State::resting: {
        if (m_bStill && cursor != m_rested) {
            Rest(cursor);
            return kRestMs;
        }
        // With 3 rests two ticks only count and the third looks up, about 249 ms after the start;
        // Rest then clears the count, so a look-up that finds nothing waits through all rests
        // again.
        if (++m_nRests < m_nRestsBeforeLookUp)
            return kRestMs;
        Rest(cursor);
        if (!IsProgramInFront())
            return kRestMs;
        const void* object = ObjectAt(cursor, text);
        if (!object || text.IsEmpty())
            return kRestMs;
        CPoint screen;
        GetCursorPos(&screen);
        m_pTip->SetText(text, screen.x, screen.y);
        m_bShown = true;
        m_state = State::showing;
        m_pShownObject = object;
        return kPollMs;
    }
    case State::showing:
        // The object is only compared by address, not read.
        if (ObjectAt(cursor, text) == m_pShownObject)
            return kPollMs;
        m_state = State::hiding;
        return kHideDelayMs;
    // The tip goes even when the mouse came back during the delay.
    case State::hiding:
        m_pTip->Hide();
        m_bShown = false;
        Rest(cursor);
        return kRestMs;
    }
    return kRestMs;
}
