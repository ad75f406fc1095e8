#pragma once
// CHoverTipMachine: shows the tip of the map object the mouse rests on and
// hides it once the mouse leaves the object. It runs on the user-interface
// thread as a state machine on a timer with the old hover threads' timings:
// after a number of rests of 83 ms the object under the cursor is looked up
// (the overlays also want the cursor to stay on one point for them); a
// shown tip is checked every 100 ms and hidden 83 ms after its object is no
// longer under the mouse. Tips show only while the map's window, or a window
// it owns (the program's dialogs), is in front.

#include "platform/core/cstring.h"
#include "platform/core/rect.h"

#include <memory>

class CTipWnd;
class CWnd;
class QTimer;

class CHoverTipMachine {
public:
    static constexpr int kRestMs = 83;
    static constexpr int kPollMs = 100;
    static constexpr int kHideDelayMs = 83;

    virtual ~CHoverTipMachine();
    CHoverTipMachine(const CHoverTipMachine&) = delete;
    CHoverTipMachine& operator=(const CHoverTipMachine&) = delete;

    bool IsTipShown() const { return m_bShown; }
    CTipWnd* GetTipWnd() const { return m_pTip.get(); }
    // One step of the machine; the milliseconds until the next one.
    int Step();

protected:
    // nRests rests before a look-up; bStill: the cursor must not move
    // during them.
    CHoverTipMachine(int nRests, bool bStill);

    // Makes the tip window on the map window (none while the map has no
    // window) and starts the timer; nothing when already started.
    void StartTips(CWnd* pMap);
    // Stops the timer and deletes the tip window.
    void StopTips();

    // The cursor in the map window's client area.
    virtual CPoint CursorPoint() const = 0;
    // The object at a point of the map window and its tip text; null for
    // none.
    virtual const void* ObjectAt(const CPoint& point, CString& tipText) const = 0;

private:
    enum class State { resting, showing, hiding };
    void Rest(const CPoint& from);
    bool IsProgramInFront() const;

    const int m_nRestsBeforeLookUp;
    const bool m_bStill;
    CWnd* m_pMap = nullptr;
    std::unique_ptr<CTipWnd> m_pTip;
    std::unique_ptr<QTimer> m_pTimer;
    bool m_bShown = false;
    State m_state = State::resting;
    CPoint m_rested;
    int m_nRests = 0;
    const void* m_pShownObject = nullptr;
};
