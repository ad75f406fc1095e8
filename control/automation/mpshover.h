#pragma once
// The hover tips of the script controller: once the mouse has rested over
// the control window for six ticks of 83 ms while the window's top-level
// window, or a window it owns, is the active one, the information text and the link of the
// script object under it show in a tip; the tip is checked every other
// tick and hidden one tick after the object under the mouse changed.
// The tips run on a timer of the control window, on the user-interface
// thread, so they never read the script's objects while a statement adds or
// deletes them, and stopping them never waits.
// Owned by the script controller; user-interface thread only.

#include "control/engine/kivscriptcontrol.h"

#include "platform/core/cstring.h"
#include "platform/core/rect.h"

#include <functional>
#include <memory>

class CTipWnd;
class CWnd;

namespace vstrnct2 {

class CMPSObject;

class CMPSHover {
public:
    static constexpr UINT kTimerId = CKivScriptControl::kHoverTimerId;
    static constexpr UINT kTick = 83;  // milliseconds

    // The script object under a point in client pixels; null for none.
    using HitTest = std::function<const CMPSObject*(POINT)>;
    explicit CMPSHover(HitTest hitTest);
    ~CMPSHover();
    CMPSHover(const CMPSHover&) = delete;
    CMPSHover& operator=(const CMPSHover&) = delete;

    // The tip window and the timer of the control window.
    void Start(CWnd* pWnd);
    void Stop();
    // Every mouse move over the control window.
    void OnMouseMove() { m_nToggle = m_nToggle == 0 ? 1 : 0; }
    // One tick of the timer.
    void OnTimer();
    // The objects went away: the tip hides and the rest starts again.
    void Reset();

    BOOL IsTipShown() const { return m_bTipShown; }
    const CString& GetTipText() const { return m_strTip; }

    // Where the mouse is (screen pixels) and whether the control's
    // top-level window, or one it owns, is the active one; tests put their
    // own in.
    std::function<BOOL(POINT*)> m_getCursorPos;
    std::function<BOOL(CWnd*)> m_isForeground;

private:
    enum class State { Resting, Showing, Hiding };

    // The object under the mouse, and where the mouse is on the screen.
    const CMPSObject* ObjectUnderMouse(POINT& screen) const;
    void HideTip();

    HitTest m_hitTest;
    CWnd* m_pWnd = nullptr;
    std::unique_ptr<CTipWnd> m_pTip;
    State m_state = State::Resting;
    int m_nTicks = 0;
    int m_nToggle = 0;
    int m_nRememberedToggle = 0;
    const CMPSObject* m_pShown = nullptr;  // compared, never read
    BOOL m_bTipShown = FALSE;
    CString m_strTip;
};

// What a tip says of an object: its information text, its link, or both
// on two lines; empty for neither.
CString TipTextOf(const CMPSObject& object);

} // namespace vstrnct2
