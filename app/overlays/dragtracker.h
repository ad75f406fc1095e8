#pragma once
// CDragTracker: the rubber band the user drags over the map window to mark
// a rectangle. The view arms it (Reset), starts it on button down (Begin),
// moves it with the mouse (Track), fixes it on button up (Finish) and then
// takes the rectangle (End). While the mouse moves the band is drawn
// inverted, so that drawing it again removes it; once finished it is drawn
// in its pen colour and stays until the window repaints or the tracker ends.
//
// The window holds the mouse capture from Begin until the drag ends. Every
// drawing goes to the context the caller passes, a context of that window.
// Owned by the view; user-interface thread only.

#include "platform/core/object.h"
#include "platform/core/rect.h"

class CDC;
class CWnd;

class CDragTracker : public CObject {
public:
    CDragTracker(int nPenWidth, COLORREF crPenColor, const RECT& rect);

    // Forgets any drag and rectangle and arms the tracker.
    void Reset();
    // With 0: whether armed; otherwise whether armed and dragging.
    BOOL IsTracking(int nRequireDrag) const;
    // No rectangle: all four coordinates are 0.
    BOOL IsEmpty() const;

    // Starts a drag at the point (device units) and captures the mouse for
    // the window; TRUE when it started. A press while a drag runs cannot
    // start one: it removes the band, lets the capture go and leaves the
    // tracker armed without a drag.
    BOOL Begin(CDC* pDC, CPoint point, CWnd* pWnd);
    // Moves the band's corner to the point (device units), held inside the
    // window's client area.
    void Track(CDC* pDC, CPoint point);
    // Ends the drag: without a move nothing is kept; after one the band is
    // redrawn in its pen colour and the rectangle kept for End.
    void Finish(CDC* pDC);
    // Disarms the tracker and empties the rectangle. TRUE, with the band
    // grown by the pen width into *pRect, when there was a band and pRect is
    // given.
    BOOL End(RECT* pRect);
    // Removes the band a drag shows, lets the capture go and disarms.
    void Cancel(CDC* pDC);
    // Draws a held rectangle in its pen colour, for a repaint.
    void Draw(CDC* pDC);
    // Puts a held rectangle where the ground it marks lies now (device
    // units), after the window's picture moved under it.
    void MoveHeld(const RECT& rect);

private:
    void DrawBand(CDC* pDC, int nDrawMode);
    // Removes the inverted band when it is on the window.
    void EraseBand(CDC* pDC);
    // Lets the capture go when the drag's window holds it, and forgets the window.
    void LeaveWindow();

    CWnd* m_pWnd = nullptr;
    BOOL m_bArmed = FALSE;
    BOOL m_bTracking = FALSE;
    BOOL m_bMoved = FALSE;
    // Left and top: the start point; right and bottom: the current corner
    // (logical units).
    CRect m_rect;
    int m_nPenWidth;
    COLORREF m_crPenColor;
    // Whether the inverted band is on the window, so that it is removed
    // exactly once, also when the corner lies at (0, 0).
    bool m_bBandShown = false;
};
