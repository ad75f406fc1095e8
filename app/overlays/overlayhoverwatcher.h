#pragma once
// COverlayHoverWatcher: the tips of the overlays' objects. The cursor point
// the container keeps must stay for four rests before the object under it
// is looked up.

#include "hovertipmachine.h"

class COverlayContainer;

class COverlayHoverWatcher : public CHoverTipMachine {
public:
    static constexpr int kRestsBeforeTip = 4;

    explicit COverlayHoverWatcher(COverlayContainer* container);

    // Makes the tip window on the map window and starts the timer.
    void Start();
    // Stops the timer and deletes the tip window.
    void Stop() { StopTips(); }

protected:
    CPoint CursorPoint() const override;
    const void* ObjectAt(const CPoint& point, CString& tipText) const override;

private:
    COverlayContainer* m_pContainer;
};
