#pragma once
// CMPSHoverTips: the tip of the map-server script object the mouse rests
// on, with the script runner's rule: every six rests the object under the
// cursor is looked up, whether the cursor moved or not. Owned by the script
// runner; user-interface thread only.

#include "app/overlays/hovertipmachine.h"

#include <functional>

class CGenreObject;

class CMPSHoverTips : public CHoverTipMachine {
public:
    static constexpr int kRestsBeforeLookUp = 6;

    // The script object at a point of the map window's client area.
    using HitTest = std::function<const CGenreObject*(CPoint)>;

    // Makes the tip window on the map window and starts the timer.
    CMPSHoverTips(CWnd* pMap, HitTest hitTest);

protected:
    CPoint CursorPoint() const override;
    const void* ObjectAt(const CPoint& point, CString& tipText) const override;

private:
    CWnd* const m_pMap;
    const HitTest m_hitTest;
};
