#pragma once
// The scroll state both map controls keep for their window, in sheet units
// of the edition's mapper: the scrollable extent of the map, the sheet
// point shown at the mapper's anchor (the centre), the line and page
// steps, and the window's own two scroll bars, whose boxes run over whole
// positions 0 to 32767 (the vertical bar downward while sheet y runs
// upward). Centres are snapped to whole window pixels, so the picture
// always moves by whole pixels.
// Each edition derives its scroller from this one, owns its own mapper and
// answers the few mapper calls below in its mapper's terms; the two
// editions differ only where CEditionRules says. User-interface thread
// only.

#include "foundation/dblgeom.h"

#include "platform/core/object.h"
#include "platform/core/rect.h"

class CScrollBar;
class CWnd;

namespace controlcore {

class CMapScrollerBase : public CObject {
public:
    enum { HORIZONTAL = 0, VERTICAL = 1 };

    // Where the two editions part.
    struct CEditionRules {
        // A centre brought inside the scrollable area is snapped to a whole
        // pixel too (else only the area's edges are).
        bool bSnapClampedCenter;
        // An axis without a bar of its own moves to the extent's left or top
        // edge even when the other bar then makes it need one.
        bool bResetBeforeOtherBar;
    };

    ~CMapScrollerBase() override;
    CMapScrollerBase(const CMapScrollerBase&) = delete;
    CMapScrollerBase& operator=(const CMapScrollerBase&) = delete;

    // Stores the extent, its corners put in order, and updates the bars.
    void SetExtent(const CDblRect& extent);
    const CDblRect& GetExtent() const { return m_extent; }
    // The window's client area is now cx x cy pixels.
    void OnSize(UINT nType, int cx, int cy);
    // Each returns the previous setting: whether dragging a box scrolls at
    // once, and whether the window shows bars at all (at the next update).
    BOOL SetLiveTracking(BOOL bLive);
    BOOL GetLiveTracking() const { return m_bLiveTracking; }
    BOOL SetBarsEnabled(BOOL bEnabled);

    // WM_HSCROLL and WM_VSCROLL, scrolling the window.
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar = nullptr);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar = nullptr);
    // The horizontal SB_ code in the low byte of the code word, the vertical
    // one in the high byte, 0xFF for none. Moves the centre as the codes say
    // (line and page steps, the box position, the extent's edges) and, when
    // it moved and bScroll is set, repaints the window at once. Always 1.
    BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bScroll = TRUE);

    // Makes the centre, clamped, the mapper's; 0 when that changes nothing.
    // With bRepaint the picture is scrolled with it (with bScrollWindow)
    // and the boxes of the coordinates that changed follow.
    BOOL ScrollMapWindow(const CDblPoint& center, BOOL bRepaint, BOOL bScrollWindow);
    // Moves both boxes to the centre as given, then makes it, clamped, the
    // mapper's; the picture is scrolled with it when asked.
    void ScrollTo(const CDblPoint& center, BOOL bScrollWindow);

    // Limits the centre to the scrollable area.
    void ClampCenter(CDblPoint& center) const;
    // The rectangle of the centres that show only the extent: on an axis
    // where the window is as large as the extent or larger, its middle.
    // Snapped to whole pixels.
    void GetScrollableArea(CDblRect& area) const;
    // A box position of the bar to the centre's coordinate and back.
    double ThumbToCenter(int bar, int pos) const;
    int CenterToThumb(int bar, double value) const;

    // The nearest whole pixel, halves away from zero.
    double SnapToPixel(double value) const;
    void SnapPoint(CDblPoint& point) const;
    void SnapRect(CDblRect* out, const CDblRect& rect) const;

    // Which bars the extent needs in the window as it is, their ranges and
    // boxes, and the centre brought inside what can be shown. Does nothing
    // while it runs already: showing a bar resizes the window, which asks
    // for another update.
    virtual void UpdateScrollBars();

protected:
    CMapScrollerBase(CWnd* pWnd, const CEditionRules& rules);

    // The mapper's calls, in sheet units and window pixels.
    virtual const CDblPoint& GetMapperCenter() const = 0;
    virtual void ExchangeMapperCenter(CDblPoint* previous, const CDblPoint& center) = 0;
    virtual const RECT& GetMapperRect() const = 0;
    virtual void SetMapperRect(const RECT& rect) = 0;
    virtual CDblRect WindowRectToSheet(const RECT& window) const = 0;
    // Distances: no origin, both axes the same way up.
    virtual CDblPoint WindowSizeToSheet(const SIZE& window) const = 0;
    virtual SIZE SheetSizeToWindow(const CDblPoint& sheet) const = 0;
    virtual double GetPixelsPerUnit() const = 0;

private:
    void ScrollPicture(const CDblPoint& from, const CDblPoint& to);

    const CEditionRules m_rules;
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

} // namespace controlcore
