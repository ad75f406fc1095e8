#pragma once
// COverlayHoverWatcher: shows the tip of the overlay object the mouse
// rests on, and hides it once the mouse leaves the object. It runs on the
// user-interface thread as a state machine on a timer with the old
// watcher's timings: the cursor point is compared every 83 ms and must stay
// for four such rests before a hit test; a shown tip is checked every
// 100 ms, and hidden 83 ms after its object is no longer under the mouse.
// Tips show only while the program's own window is in front.

#include "platform/core/rect.h"

#include <memory>

class COverlayContainer;
class CTipWnd;
class QTimer;

class COverlayHoverWatcher {
public:
    static constexpr int kRestMs = 83;
    static constexpr int kRestsBeforeTip = 4;
    static constexpr int kPollMs = 100;
    static constexpr int kHideDelayMs = 83;

    explicit COverlayHoverWatcher(COverlayContainer* container);
    virtual ~COverlayHoverWatcher();
    COverlayHoverWatcher(const COverlayHoverWatcher&) = delete;
    COverlayHoverWatcher& operator=(const COverlayHoverWatcher&) = delete;

    // Makes the tip window on the map window and starts the timer.
    void Start();
    // Stops the timer and deletes the tip window.
    void Stop();
    bool IsTipShown() const { return m_bShown; }
    CTipWnd* GetTipWnd() const { return m_pTip.get(); }

    // One step of the machine; the milliseconds until the next one.
    int Step();

protected:
    virtual bool IsProgramInFront() const;
    virtual CPoint CursorScreenPoint() const;

private:
    enum class State { resting, showing, hiding };
    void Rest(const CPoint& from);

    COverlayContainer* m_pContainer;
    std::unique_ptr<CTipWnd> m_pTip;
    std::unique_ptr<QTimer> m_pTimer;
    bool m_bShown = false;
    State m_state = State::resting;
    CPoint m_rested;
    int m_nRests = 0;
    const void* m_pShownObject = nullptr;
};
