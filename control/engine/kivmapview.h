#pragma once
// The second-edition control's map window object: the paint of the
// control's window from the open book's pages, the map rendered into any
// context (for map images and the clipboard), the palette,
// the pictures shown when no map can be drawn; and the input side: drag,
// middle-button automatic scrolling (window timer 1), wheel and keys turned
// into map movement, steps between layers, picking of texts and figures,
// and point or rectangle input.
//
// The paint walks the book's layers from the most detailed: each page drawn
// takes its rectangle out of the clip region, so that coarser layers fill
// only what is left and the walk ends once nothing is. A page whose file is
// missing or damaged is passed over: its rectangle stays for the layers
// beneath, and the paint goes on.
//
// Made by the control with its window (the control and the engine are not
// owned) and deleted before the engine. User-interface thread only.

#include "controlcore/mapviewinput.h"
#include "controlcore/mapviewwindow.h"

#include "foundation/dblgeom.h"

#include "platform/core/cstring.h"
#include "platform/core/object.h"
#include "platform/core/rect.h"
#include "platform/win/globalmemory.h"
#include "platform/win/winmsg.h"

class CDC;
class CKivLayer;
class CKivLayerBlock;
class CKivPage;
class CLatLong;
class CScrollBar;

namespace vstrnct2 {

class CKivMapEngine;
class CKivMapSite;
class CMapObject;

// The results of RenderMap.
enum RenderMapResult : LONG {
    rmNothing = 0,
    rmCoarserWithGaps = 1,
    rmExactAndCoarserWithGaps = 2,
    rmExactWithGaps = 3,
    rmCoarserCovered = 4,
    rmExactAndCoarserCovered = 5,
    rmExactCovered = 6,
    rmPageUnreadable = 101,
};

// The module's resources the view shows.
enum : UINT {
    IDB_NO_AREA = 203,  // 38 x 40
    IDB_NO_MAP = 213,   // 320 x 240
    IDS_NO_MAP = 638,   // two lines
};

// The cursor of an automatic-scrolling vector is the controls' shared one.
using controlcore::DirectionCursor;

class CKivMapView : public CObject, public controlcore::CMapViewWindow {
public:
    CKivMapView(CKivMapSite* control, CKivMapEngine* engine);
    // Stops the timer of automatic scrolling while the window has it.
    ~CKivMapView() override;
    CKivMapView(const CKivMapView&) = delete;
    CKivMapView& operator=(const CKivMapView&) = delete;

    // The paint of the control's window: bounds is the client rectangle in
    // the context, invalid the part to draw.
    void Draw(CDC* pDC, const RECT* bounds, const RECT* invalid);
    // Draws the map into the target rectangle of any context: without a
    // centre the current view with the window point anchor at the target's
    // top-left; with a centre (degrees) the map centred there. A scale above
    // 0 draws the layer the engine picks for it. The mapper is left as it
    // was. A RenderMapResult.
    LONG RenderMap(CDC* pDC, const RECT* target, POINT anchor, const CLatLong* centre, LONG scale);
    // The map with its overlays and caption rendered at the size of the
    // rectangle, as a packed DIB of the map palette that the caller frees;
    // 0 without a window, a book or the memory bitmap.
    HGLOBAL GetMapDib(const RECT* rect);
    // Selects and realises the current palette in a context of the control
    // (as background unless foreground); the entries realised, 0 while it
    // runs already.
    UINT RealizePalette(BOOL foreground) override;
    // White with the 38 x 40 picture of "no area" in the middle.
    static void DrawMapPlaceholder(CDC* pDC, const RECT* rect);

    // The control's window messages (points in client pixels). Without an
    // open book, or without a scroller, they do nothing.
    void OnSize(UINT nType, int cx, int cy) override;
    void OnMove(int x, int y) override;
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnLButtonDown(UINT nFlags, POINT point);
    void OnLButtonUp(UINT nFlags, POINT point);
    void OnMButtonDown(UINT nFlags, POINT point);
    void OnMButtonUp(UINT nFlags, POINT point);
    void OnRButtonDown(UINT nFlags, POINT point);
    void OnRButtonUp(UINT nFlags, POINT point);
    void OnMouseMove(UINT nFlags, POINT point);
    // zDelta is signed, 120 a notch, forward above 0; 1 when handled.
    BOOL OnMouseWheel(UINT nFlags, short zDelta, POINT point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnTimer(UINT nIDEvent);

    // The text under the point made the first (slot 0) or second (slot 1)
    // selection; null when none, or while texts are hidden.
    CMapObject* PickText(POINT point, int slot);
    // The figure under the point made the selected one; null when none.
    CMapObject* PickFigure(POINT point);
    // The first input position taken at the point; whether input is on.
    BOOL TakeInputPoint(POINT point);
    // Input for the script: mode 1 takes points, mode 2 a rectangle dragged
    // with the left button. An input begun while none was on has no point
    // or rectangle yet, and shows none until the person gives one.
    void BeginInput(int mode);
    void EndInput();
    void InvalidateGraphic(CMapObject* object);
    // The next coarser or finer layer that holds the window centre becomes
    // current, the place kept, and LayerChanged tells of it; FALSE when
    // there is none.
    BOOL LayerStep(BOOL coarser);

    // A drag, a scroll-bar step or automatic scrolling is under way.
    BOOL IsScrolling() const override { return m_bTracking || m_bAutoScroll; }
    BOOL IsTracking() const { return m_bTracking; }
    BOOL IsAutoScrolling() const { return m_bAutoScroll; }
    // While the view holds the mouse, the last screen point it saw.
    BOOL HasCapture() const { return m_bCapture; }
    POINT GetLastScreenPoint() const { return m_ptLastScreen; }
    // The input rectangle (start and last point, all -1 while input is off)
    // and the two input positions (degrees).
    BOOL IsInputOn() const { return m_bInputOn; }
    const RECT& GetInputRect() const { return m_rcInput; }
    const CDblPoint& GetInputPosition(int index) const { return m_inputPositions[index]; }

private:
    // The page's rectangle in the context: its plane bounds through the
    // mapper, snapped to whole pixels, moved by the offset.
    bool PageRect(const CKivPage& page, POINT offset, RECT& rect) const;
    // Draws one page; 1 drawn, 0 not drawn (mode not 0), 2 unreadable.
    int DrawPageAt(CDC* pDC, CKivPage& page, POINT offset);
    // Whether the page was drawn.
    bool DrawPage(CDC* pDC, CKivPage& page, const RECT* bounds);
    void DrawNoMap(CDC* pDC, const RECT* bounds);
    void DrawOverlays(CDC* pDC);
    void DrawInputMark(CDC* pDC);
    void DrawDetailedArea(CDC* pDC, const RECT* bounds, const RECT* invalid);
    // The window polygon of a page of the block, drawn in the current
    // block's plane: its corners, with its edges divided when the block's
    // projection is of another type.
    void GetPageOutline(const CKivLayerBlock& block, const CKivPage& page, CPoint* points, int& count) const;
    int CountEdgePoints(const CKivLayerBlock& block, const CKivPage& page) const;
    // The detailed-area marking and the overlays of the memory picture of
    // GetMapDib, with its caption.
    void DrawOffScreen(CDC* pDC, const RECT& rect);

    POINT WindowCentre() const;
    void MoveToWindowPoint(POINT point);
    void ReportScrolling();
    void StopAutoScroll();
    void DragStep(POINT point);
    bool Position(POINT point, CDblPoint& position) const;
    // The rubber rectangle moved from (start, last) to (start, point).
    void MoveRubberRect(POINT point);
    void Capture();
    void ReleaseCapture();
    // The mark where automatic scrolling began, drawn over the map in the
    // control's own picture while it runs.
    void DrawScrollOrigin(CDC* pDC);

    CKivMapSite* m_pControl;
    CKivMapEngine* m_pEngine;
    BOOL m_bTracking = FALSE;
    BOOL m_bPaletteForeground = FALSE;
    BOOL m_bRealizing = FALSE;

    POINT m_ptDragStart{0, 0};
    CDblPoint m_dragStartCentre;
    LONG m_nDragLatitude = 0;
    LONG m_nDragLongitude = 0;
    const CKivLayerBlock* m_pDragLayer = nullptr;
    HCURSOR m_hDragCursor = 0;
    HCURSOR m_hPreviousCursor = 0;
    BOOL m_bCtrlHeld = FALSE;
    BOOL m_bOtherKeyHeld = FALSE;
    BOOL m_bAutoScroll = FALSE;
    POINT m_ptOrigin{0, 0};  // screen pixels
    int m_nVectorX = 0;
    int m_nVectorY = 0;
    BOOL m_bTimerBusy = FALSE;
    RECT m_rcInput{-1, -1, -1, -1};  // all -1: no point given in this input
    CDblPoint m_inputPositions[2];
    BOOL m_bInputOn = FALSE;
    int m_nInputMode = 0;
    BOOL m_bInputDragging = FALSE;
    UINT m_nTimerId = 0;
    // Whether the view took the mouse, and the last screen point it saw.
    BOOL m_bCapture = FALSE;
    POINT m_ptLastScreen{0, 0};
};

} // namespace vstrnct2
