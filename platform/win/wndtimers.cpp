/*
 * Runs a window's timers on Qt timers, with a map from the window's identifiers to Qt's;
 * timerEvent looks the Qt timer up there and either calls its callback or delivers WM_TIMER.
 */
#include "wndtimers.h"

#include "errorbarrier.h"
#include "wndinternal.h"

#include <QtCore/QDateTime>
#include <QtCore/QTimerEvent>

#include <algorithm>

namespace {

// The shortest period the original platform allowed.
constexpr UINT kMinimumElapse = 10;

} // namespace

CWndTimers::CWndTimers(QObject* parent, HWND hWnd) : QObject(parent), m_hWnd(hWnd) {}

UINT_PTR CWndTimers::Set(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer)
{
    // Setting an identifier again replaces its timer; if the new one fails to start, the old one
    // is gone all the same.
    Kill(nIDEvent);
    const int qtTimer = startTimer(static_cast<int>(std::clamp<UINT>(nElapse, kMinimumElapse, 0x7FFFFFFF)));
    if (qtTimer == 0)
        return 0;
    m_timers[nIDEvent] = Timer{qtTimer, lpfnTimer};
    // A non-zero answer tells success, whatever the identifier.
    return nIDEvent ? nIDEvent : 1;
}

BOOL CWndTimers::Kill(UINT_PTR nIDEvent)
{
    const auto found = m_timers.find(nIDEvent);
    if (found == m_timers.end())
        return FALSE;
    killTimer(found->second.qtTimer);
    m_timers.erase(found);
    return TRUE;
}

void CWndTimers::KillAll()
{
    for (const auto& [id, timer] : m_timers)
        killTimer(timer.qtTimer);
    m_timers.clear();
}

void CWndTimers::timerEvent(QTimerEvent* event)
{
    const auto found = std::find_if(m_timers.begin(), m_timers.end(),
                                    [event](const auto& entry) { return entry.second.qtTimer == event->timerId(); });
    // An event for a timer no longer in the map is dropped.
    if (found == m_timers.end())
        return;
    const CDispatchGuard guard;
    // Copied out of the map, because the handler may kill this very timer and so invalidate the
    // iterator.
    const UINT_PTR nIDEvent = found->first;
    if (const TIMERPROC proc = found->second.proc) {
        const auto time = static_cast<DWORD>(QDateTime::currentMSecsSinceEpoch());
        // A callback bypasses DeliverMessage, and with it the application's pre-translation.
        AfxCallHandler([&] { proc(m_hWnd, WM_TIMER, nIDEvent, time); });
        return;
    }
    DeliverMessage(MSG{m_hWnd, WM_TIMER, nIDEvent, 0, 0, {0, 0}});
}
