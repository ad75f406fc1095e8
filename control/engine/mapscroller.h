#pragma once
// The scroll state of the second-edition control's window, in sheet units
// (mapcoord.h): the scrollable extent of the map, the centre shown at the
// mapper's anchor, the line and page steps, and the window's own two scroll
// bars, whose boxes run over whole positions 0 to 32767 (the vertical bar
// downward while sheet y runs upward). Centres are snapped to whole window
// pixels, so the picture always moves by whole pixels.
// Made by the engine when an area is opened, with the window it scrolls
// (null while there is none); owns its mapper. User-interface thread only.

#include "mapcoord.h"

#include "foundation/dblgeom.h"

#include "platform/core/object.h"

#include <memory>

class CScrollBar;
class CWnd;

namespace vstrnct2 {

class CMapScroller : public CObject {
public:
    enum { HORIZONTAL = 0, VERTICAL = 1 };

    // The mapper gets the last five, anchored at the window's centre.
    CMapScroller(CWnd* pWnd, double scale, int resolution, double factor, const double* angle,
                 const CDblPoint* origin);
    ~CMapScroller() override;

    CMapCoord* GetMapCoord() const { return m_pMapCoord.get(); }

    // Stores the extent, its corners put in order, and updates the bars.
    void SetExtent(const CDblRect& extent);
    const CDblRect& GetExtent() const { return m_extent; }
    // The window's client area is now cx x cy pixels.
    void OnSize(UINT nType, int cx, int cy);
    // Each returns the previous setting: whether dragging a box scrolls at
    // once, and whether the window shows bars at all (at the next update).
    BOOL SetLiveTracking(BOOL bLive);
    BOOL SetBarsEnabled(BOOL bEnabled);

    // WM_HSCROLL and WM_VSCROLL, scrolling the window.
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    // The horizontal SB_ code in the low byte of the code word, the vertical
    // one in the high byte, 0xFF for none. Moves the centre as the codes say
    // and, when it moved and bScroll is set, repaints the window at once.
    // Always 1.
    BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bScroll);

    // Makes the centre, clamped, the mapper's; 0 when that changes nothing.
    // With bRepaint the picture is scrolled with it (with bScrollWindow)
    // and the boxes of the coordinates that changed follow.
    BOOL ScrollMapWindow(const CDblPoint& center, BOOL bRepaint, BOOL bScrollWindow);
    // Moves both boxes to the centre as given, then makes it, clamped, the
    // mapper's; the picture is scrolled with it when asked.
    void ScrollTo(const CDblPoint& center, BOOL bScrollWindow);

    // Limits the centre to the scrollable area (an axis with none takes the
    // extent's middle), snapped.
    void ClampCenter(CDblPoint& center) const;
    // The rectangle of the centres that show only the extent: on an axis
    // where the window is as large as the extent or larger, its middle.
    void GetScrollableArea(CDblRect& area) const;
    // A box position of the bar to the centre's coordinate and back.
    double ThumbToCenter(int bar, int pos) const;
    int CenterToThumb(int bar, double value) const;

    // The nearest whole pixel, halves away from zero; always on.
    double SnapToPixel(double value) const;
    void SnapPoint(CDblPoint& point) const;
    BOOL IsSnapping() const { return TRUE; }

    // Which bars the extent needs in the window as it is, their ranges and
    // boxes, and the centre brought inside what can be shown. Does nothing
    // while it runs already: showing a bar resizes the window, which asks
    // for another update.
    virtual void UpdateScrollBars();

private:
    void ScrollPicture(const CDblPoint& from, const CDblPoint& to);

    std::unique_ptr<CMapCoord> m_pMapCoord;
    CDblRect m_extent;
    CDblPoint m_lineStep{5.0, 5.0};
    CDblPoint m_pageStep{25.0, 25.0};
    BOOL m_bBarsEnabled = TRUE;  // the control's ScrollBar
    BOOL m_bLiveTracking = FALSE;  // the control's MouseScroll
    CWnd* m_pWnd;
    bool m_bUpdating = false;
    int m_nRangeMin[2] = {0, 0};
    int m_nRangeMax[2] = {32767, 32767};
};

} // namespace vstrnct2
