/*
 * Shows and hides a tip for the script object under the mouse, as a three-state machine driven by
 * the window's timer. Start makes the tip window and the timer. OnTimer then goes from Resting to
 * Showing once the mouse has kept still over an object with text, to Hiding when something else
 * lies under it, and through Reset back to Resting. Mouse moves only flip m_nToggle, which the
 * next tick compares with the remembered value.
 */
#include "mpshover.h"

#include "control/engine/mpsobjectlist.h"

#include "platform/win/cursor.h"
#include "platform/win/tipwnd.h"
#include "platform/win/wnd.h"

namespace vstrnct2 {

namespace {

constexpr int kRestTicks = 6;
constexpr int kPollTicks = 2;

} // namespace

CString TipTextOf(const CMPSObject& object)
{
    if (object.m_strInfo.IsEmpty())
        return object.m_strURL;
    if (object.m_strURL.IsEmpty())
        return object.m_strInfo;
    return object.m_strInfo + "\r\n" + object.m_strURL;
}

CMPSHover::CMPSHover(HitTest hitTest)
    : m_getCursorPos([](POINT* point) { return ::GetCursorPos(point); }),
      m_isForeground([](CWnd* window) { return window->IsOwnWindowActive(); }),
      m_hitTest(std::move(hitTest))
{
}

CMPSHover::~CMPSHover() { Stop(); }

void CMPSHover::Start(CWnd* pWnd)
{
    // A second Start first drops the old timer and tip, so one of each exists at a time.
    Stop();
    m_pWnd = pWnd;
    m_pTip = std::make_unique<CTipWnd>();
    m_pTip->Create(pWnd, 0);
    m_state = State::Resting;
    m_nTicks = 0;
    m_nRememberedToggle = m_nToggle;
    m_bTipShown = FALSE;
    pWnd->SetTimer(kTimerId, kTick);
}

void CMPSHover::Stop()
{
    if (!m_pWnd)
        return;
    // The window may already be destroyed, so its handle is checked before the timer is killed.
    if (m_pWnd->GetSafeHwnd())
        m_pWnd->KillTimer(kTimerId);
    if (m_pTip && m_pTip->GetSafeHwnd())
        m_pTip->DestroyWindow();
    m_pTip.reset();
    m_pWnd = nullptr;
    m_bTipShown = FALSE;
    m_pShown = nullptr;
}

void CMPSHover::Reset()
{
    HideTip();
    m_state = State::Resting;
    m_nTicks = 0;
    m_nRememberedToggle = m_nToggle;
}

const CMPSObject* CMPSHover::ObjectUnderMouse(POINT& screen) const
{
    if (!m_getCursorPos(&screen))
        return nullptr;
    POINT client = screen;
    m_pWnd->ScreenToClient(&client);
    return m_hitTest(client);
}

void CMPSHover::HideTip()
{
    m_bTipShown = FALSE;
    m_pShown = nullptr;
    m_strTip.Empty();
    if (m_pTip && m_pTip->GetSafeHwnd())
        m_pTip->Hide();
}

void CMPSHover::OnTimer()
{
    if (!m_pWnd)
        return;
    ++m_nTicks;
    switch (m_state) {
    case State::Resting: {
        if (m_nToggle != m_nRememberedToggle) {
            m_nRememberedToggle = m_nToggle;
            m_nTicks = 0;
            return;
        }
        if (m_nTicks < kRestTicks)
            return;
        // Zeroed before the tests below, so a mouse resting over nothing is looked at again only
        // after six more ticks.
        m_nTicks = 0;
        if (!m_isForeground(m_pWnd))
            return;
        POINT screen{0, 0};
        const CMPSObject* object = ObjectUnderMouse(screen);
        const CString text = object ? TipTextOf(*object) : CString();
        if (text.IsEmpty())
            return;
        m_strTip = text;
        m_pShown = object;
        m_bTipShown = TRUE;
        if (m_pTip && m_pTip->GetSafeHwnd())
            m_pTip->SetText(text, screen.x, screen.y);
        m_state = State::Showing;
        return;
    }
    case State::Showing: {
        if (m_nTicks < kPollTicks)
            return;
        m_nTicks = 0;
        POINT screen{0, 0};
        // Compared by address alone: moving about within the same object keeps the tip where it
        // is.
        if (ObjectUnderMouse(screen) != m_pShown)
            m_state = State::Hiding;
        return;
    }
    case State::Hiding:
        Reset();
        return;
    }
}

} // namespace vstrnct2
