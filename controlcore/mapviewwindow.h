#pragma once
// What a map control's window hands its view alike in both editions: its
// size, its place, its scroll bars and the keys, and the palette to realise
// when the window may take the palette or another window changed it. Each
// edition's view implements it; the control owns the view. User-interface
// thread only.

#include "platform/core/wintypes.h"

class CScrollBar;

namespace controlcore {

class CMapViewWindow {
public:
    // The client area is now cx x cy pixels.
    virtual void OnSize(UINT nType, int cx, int cy) = 0;
    virtual void OnMove(int x, int y) = 0;
    virtual void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) = 0;
    virtual void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) = 0;
    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) = 0;
    virtual void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) = 0;
    // Realises the current palette in the window (as background unless
    // foreground); the entries realised.
    virtual UINT RealizePalette(BOOL foreground) = 0;
    // Whether the user is scrolling the map with the mouse.
    virtual BOOL IsScrolling() const = 0;

protected:
    ~CMapViewWindow() = default;
};

} // namespace controlcore
