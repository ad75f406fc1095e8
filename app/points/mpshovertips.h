#pragma once
// CMPSHoverTips: the tip of the map-server script object the mouse rests
// on. It keeps the script runner's timings on the user-interface thread,
// as a state machine on a timer instead of a polling thread: every six
// rests of 83 ms the object under the cursor is looked up; a shown tip is
// checked every 100 ms and hidden 83 ms after its object has left the
// cursor. Tips show only while the program's own window is in front.
// Owned by the script runner; user-interface thread only.

#include "platform/core/rect.h"

#include <functional>
#include <memory>

class CGenreObject;
class CTipWnd;
class CWnd;
class QTimer;

class CMPSHoverTips {
public:
    static constexpr int kRestMs = 83;
    static constexpr int kRestsBeforeLookUp = 6;
    static constexpr int kPollMs = 100;
    static constexpr int kHideDelayMs = 83;

    // The script object at a point of the map window's client area.
    using HitTest = std::function<const CGenreObject*(CPoint)>;

    // Makes the tip window on the map window and starts the timer.
    CMPSHoverTips(CWnd* pMap, HitTest hitTest);
    ~CMPSHoverTips();
    CMPSHoverTips(const CMPSHoverTips&) = delete;
    CMPSHoverTips& operator=(const CMPSHoverTips&) = delete;

    bool IsTipShown() const { return m_bShown; }
    CTipWnd* GetTipWnd() const { return m_pTip.get(); }
    // One step of the machine; the milliseconds until the next one.
    int Step();

private:
    enum class State { resting, showing, hiding };
    bool IsProgramInFront() const;
    CPoint CursorInMap() const;

    CWnd* const m_pMap;
    const HitTest m_hitTest;
    std::unique_ptr<CTipWnd> m_pTip;
    std::unique_ptr<QTimer> m_pTimer;
    State m_state = State::resting;
    int m_nRests = 0;
    bool m_bShown = false;
    const CGenreObject* m_pShownObject = nullptr;
};
