#pragma once
// The scroll state of the map view in sheet millimetres: the extent of the
// map sheet, the line and page steps, the window that scrolls, and the
// mapper whose sheet origin is the point shown at the window's anchor. It
// maps sheet positions to the window's own scroll bars (whole positions 0
// to 32767; the vertical bar runs downward while sheet y runs upward),
// answers the scroll messages, scrolls the window's picture and keeps the
// bars' ranges, visibility and boxes up to date. Positions are snapped to
// whole pixels, so the picture moves by whole pixels.
// Made by the engine when an area's view is set up, and owns its mapper;
// user-interface thread only.

#include "mapcoord.h"

#include "foundation/dblgeom.h"

#include "platform/core/object.h"

#include <memory>

class CWnd;

namespace control98 {

class CMapScroller : public CObject {
public:
    // The mapper gets the scale, resolution, magnification, angle and world
    // origin (a null angle or origin stands for 0), anchored at the centre.
    // The window may be null while the view has none.
    CMapScroller(CWnd* pWnd, double scale, int resolution, double magnification, const double* angle,
                 const CDblPoint* worldOrigin);
    ~CMapScroller() override;

    CMapCoord* GetMapCoord() const { return m_pCoord.get(); }

    // Stores the extent (sheet millimetres, put in order) and updates the bars.
    void SetExtent(const CDblRect& extent);
    const CDblRect& GetExtent() const { return m_extent; }
    // The window's client area is now cx x cy pixels.
    void OnSize(UINT nType, int cx, int cy);
    // Whether dragging a scroll box scrolls the map at once; returns the
    // previous setting.
    BOOL SetLiveTracking(BOOL bLive);
    BOOL GetLiveTracking() const { return m_bLiveTracking; }
    // Whether the view shows scroll bars at all; returns the previous
    // setting. The bars follow at the next update.
    BOOL SetScrollBars(BOOL bShow);

    // WM_HSCROLL and WM_VSCROLL: the code and the box position.
    void OnHScroll(UINT nSBCode, UINT nPos);
    void OnVScroll(UINT nSBCode, UINT nPos);
    // The horizontal code in the low byte, the vertical one in the high
    // byte, 0xFF for none. Moves the sheet origin as the codes say (line and
    // page steps, the box position, the extent's edges), scrolls there and,
    // when it moved and doScroll is set, repaints at once. TRUE.
    BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE);

    // Makes the origin, held inside the scrollable rectangle, the sheet
    // origin. FALSE when that changes nothing. With update, the window's
    // picture moves with the sheet (when scrollWindow is set) and the boxes
    // of the axes that changed follow.
    BOOL ScrollToPosition(const CDblPoint& origin, BOOL bUpdate, BOOL bScrollWindow);
    // Moves both boxes to the origin, makes the origin (held inside the
    // scrollable rectangle) the sheet origin and, when asked, moves the
    // window's picture with it.
    void SetOriginAndBars(const CDblPoint& origin, BOOL bScrollWindow);
    // Where the sheet origin may lie so that the window shows only the
    // extent: on an axis where the window is as large as the extent or
    // larger, only the extent's centre. Snapped to whole pixels.
    void GetScrollableRect(CDblRect* out) const;
    // Axis 0 horizontal, 1 vertical.
    int PlaneToScrollPos(int axis, double value) const;
    double ScrollPosToPlane(int axis, int pos) const;
    // A sheet value on the nearest whole pixel, halves away from zero.
    double SnapToPixel(double value) const;
    void SnapRect(CDblRect* out, const CDblRect& rect) const;

    // Which bars the extent needs in the window as it is now, their ranges
    // and boxes, and the origin held inside what can be shown. Does nothing
    // while an update is under way (showing a bar resizes the window, which
    // asks for another).
    virtual void UpdateScrollBars();

private:
    void ScrollPicture(const CDblPoint& from, const CDblPoint& to);

    std::unique_ptr<CMapCoord> m_pCoord;
    CDblRect m_extent;
    CDblPoint m_lineStep{5.0, 5.0};   // millimetres
    CDblPoint m_pageStep{25.0, 25.0};
    BOOL m_bScrollBars = TRUE;
    BOOL m_bLiveTracking = FALSE;
    CWnd* m_pWnd;
    bool m_bUpdating = false;
    int m_nMinPos[2] = {0, 0};
    int m_nMaxPos[2] = {32767, 32767};
};

} // namespace control98
