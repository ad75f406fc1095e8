#pragma once
// The drawing side of the map control's view: the paint of the control's
// window from the open book's sheets, the map image rendered into a host's
// device context, the overlays and the hatching of more detailed areas laid
// over the map, the pictures for "no area" and "no map here", the palette,
// and the repainting of one overlay object.
//
// The paint walks the book's layers from the most detailed: a layer's
// pages are drawn where they meet the window, each taking its rectangle out
// of the clip region, so that what a more detailed layer drew hides the
// layers after it and those fill only the gaps; a wider layer is stretched
// and hatched. What no page covers stays white. A sheet that cannot be read
// never ends the paint: it is left to the layers beneath, the other sheets
// are drawn, and the module's message tells of it, once for each sheet
// while its book stays open: closing the message repaints every map, which
// must not bring it back. The message closes by itself once a sheet told
// of is drawn again in a paint where every sheet could be read (the disc
// is back).
//
// The input side moves the map as the mouse drags it, as automatic
// scrolling (a window timer of the control) carries it, and by wheel and
// keys; it picks the texts and figures under the mouse and steps between
// layers, and reports on the control where the map went.
//
// Made by the control with its window, beside the engine whose state it
// draws and moves. User-interface thread only.

#include "controlcore/mapviewwindow.h"

#include "foundation/dblgeom.h"

#include "platform/core/cstring.h"
#include "platform/core/lists.h"
#include "platform/core/object.h"
#include "platform/core/rect.h"
#include "platform/win/winmsg.h"

#include <set>

class CBlrFile;
class CDC;
class CException;
class CKivLayer;
class CKivLayerBlock;
class CKivPage;
class CLatLong;
class CRgn;
class CScrollBar;

namespace controlcore {
class CShownBlocks;
}

namespace control98 {

class CKivMapEngine;
class CKivMapSite;
class CKivOverlayList;
class CMapObject;

// The results of RenderMap (the type library's GetMapImageConstants), and
// the one for sheets missing from their disc.
enum GetMapImageConstants {
    gmiNoDraw = 0,
    gmiDrawLargeScaleWithSpace = 1,
    gmiDrawWithSpace = 2,
    gmiDrawOnScaleWithSpace = 3,
    gmiDrawLargeScale = 4,
    gmiDrawComplete = 5,
    gmiDrawOnScaleComplete = 6,
};
constexpr LONG kRenderMissingMedia = 101;

// The module's resources the drawing shows.
enum : UINT {
    IDB_NO_AREA = 203,          // 38 x 40
    IDB_NO_MAP = 213,           // 320 x 240
    IDS_INSERT_DISC = 603,      // with the area's name
    IDS_AREA_UNAVAILABLE = 604,
    IDS_NO_MAP = 638,           // two lines
};

class CKivMapView : public CObject, public controlcore::CMapViewWindow {
public:
    CKivMapView(CKivMapSite* control, CKivMapEngine* engine);
    // Stops the timer of automatic scrolling while the window has it.
    ~CKivMapView() override;
    CKivMapView(const CKivMapView&) = delete;
    CKivMapView& operator=(const CKivMapView&) = delete;

    // The paint: bounds is the control's client rectangle in the context,
    // invalid the part to draw. Overlays go onto a context of the control's
    // window, after the map.
    void Draw(CDC* pDC, const RECT* bounds, const RECT* invalid);
    // Renders the map into the destination rectangle: with a map origin, the
    // current view with that window pixel at the destination's top-left;
    // with a position (degrees), the map centred there at the layer scale
    // (0 keeps the scale). The view itself is left as it was. A
    // GetMapImageConstants value, or kRenderMissingMedia when a sheet on a
    // CD-ROM is missing; a sheet that cannot be read otherwise raises its
    // file exception.
    LONG RenderMap(CDC* pDC, const RECT* destination, const POINT* mapOrigin, const CLatLong* position,
                   LONG layerScale);
    // White, with the mark of "no area" in the middle.
    static void DrawNoArea(CDC* pDC, const RECT* rect);
    // Selects and realises the current palette in a context of the control
    // (as background unless foreground); the entries realised.
    UINT RealizePalette(BOOL foreground) override;
    // Repaints where the object is drawn.
    void InvalidateGraphic(CMapObject* object);

    // The input side: the control's window messages, forwarded (points in
    // client pixels). Without an open book the handlers do nothing but end
    // automatic scrolling, and fire nothing.
    //
    // With a book open, the client rectangle becomes the mapper's and the
    // scroll bars follow.
    void OnSize(UINT nType, int cx, int cy) override;
    void OnMove(int x, int y) override;
    // A scroll-bar step moves the map; then MapScroll with the window centre,
    // and the centre is reported (MapMoved when it moved).
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    // The left button drags the map (while mouse scrolling is on) and picks
    // the text under the point; the middle button starts and ends automatic
    // scrolling, whose speed follows the mouse's distance from where it
    // began; the right button ends it too.
    void OnLButtonDown(UINT nFlags, int x, int y);
    void OnLButtonUp(UINT nFlags, int x, int y);
    void OnMButtonDown(UINT nFlags, int x, int y);
    void OnMButtonUp(UINT nFlags, int x, int y);
    void OnRButtonDown(UINT nFlags, int x, int y);
    void OnRButtonUp(UINT nFlags, int x, int y);
    void OnMouseMove(UINT nFlags, int x, int y);
    // A notch moves the centre 32 pixels up (left while another key is
    // held), or with Ctrl held steps the layer; only the sign of the delta
    // counts.
    void OnMouseWheel(UINT nFlags, short zDelta, int x, int y);
    // The arrows move the centre by 6 % of the window (4 times that with
    // Ctrl), Page Up and Page Down step the layer.
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // A step of automatic scrolling.
    void OnTimer(UINT nIDEvent);

    // The book's sheets told of as unreadable are forgotten: for another
    // area's book, each is told of anew.
    void ForgetUnreadableSheets();

    // The identity of the enabled text, polyline or polygon under the
    // client point, which becomes the engine's selection (both it and the
    // one it replaces repainted); 0 for none, or while the kind is hidden.
    LONG PickText(int x, int y);
    LONG PickPolyline(int x, int y);
    LONG PickPolygon(int x, int y);
    // The next wider (up) or more detailed layer that has a page under the
    // window centre becomes current, centred there, and LayerChanged tells
    // of it; FALSE when there is none.
    BOOL StepLayer(BOOL up);

    BOOL IsScrolling() const override { return m_bScrolling; }
    void SetScrolling(BOOL scrolling) { m_bScrolling = scrolling; }
    BOOL IsAutoScrolling() const { return m_bAutoScroll; }
    // The automatic-scroll origin in client pixels; false while it is off.
    bool GetAutoScrollPoint(POINT& point) const;
    BOOL GetDetailedArea() const { return m_bDetailedArea; }
    void SetDetailedArea(BOOL detailed) { m_bDetailedArea = detailed; }

private:
    // The sheet's rectangle in the context: its bounds through the mapper,
    // snapped to whole pixels, moved by the offset.
    bool PageRect(const CKivPage& page, POINT offset, RECT& rect) const;
    void DrawPage(CDC* pDC, CKivPage& page, POINT offset);
    // 1 drawn, 0 not available, 2 missing from its CD-ROM.
    int RenderPage(CDC* pDC, CKivPage& page, POINT offset);
    // What the message says of a sheet that raised the error: the disc
    // asked for when the sheet is missing from a CD-ROM, else that the area
    // cannot be used, with the file and the reason.
    CString UnreadableMessage(const CBlrFile& image, const CException& error) const;
    // The message for a sheet that could not be read, unless it was told of
    // before or this paint showed it already.
    void ReportUnreadable(const CKivPage& page, const CString& message);
    void DrawNoMap(CDC* pDC, const RECT* bounds);
    void DrawOverlays(CDC* pDC);
    void DrawAreaCoverage(CDC* pDC, const RECT* bounds, const RECT* invalid);
    // The window pixels of the page's outline, drawn as the current layer
    // shows it; for a page of another plane its long edges are divided.
    void PageOutline(const CKivLayerBlock& block, const CKivPage& page, CPoint* points, int& count) const;
    // What the layer's pages cover of the region, into covered (made here).
    void LayerCoverage(const CKivLayer& layer, const CRgn& view, CRgn& covered) const;
    // The layer of the scale for rendering around the position, the blocks
    // its look-up chooses shown in drawn; NULL when the book has none there.
    CKivLayer* RenderLayer(controlcore::CShownBlocks& drawn, LONG scale, const CLatLong& position,
                           const RECT& destination) const;

    // The client rectangle as the mapper's logical rectangle, with a book.
    void FitToWindow();
    // Moves the map so that the point under the press follows the mouse;
    // steps of less than 2 pixels each way are left out.
    void DragTo(POINT point);
    // Ends automatic scrolling: its timer and speed go, and the window is
    // repainted without the origin mark.
    void EndAutoScroll();
    // The cursor that shows the direction of the speed (screen y downward).
    void SetScrollCursor(int dx, int dy);
    // Centres the map on the client point, keeping the layer.
    void CentreOn(POINT point);
    // The first enabled object of the list hit at or after pos (from the
    // head when fromStart), which moves on past it.
    CMapObject* HitIn(CKivOverlayList& list, POINT point, POSITION& pos, BOOL fromStart) const;
    // The old selection repainted, the new one made the selection and
    // repainted; its identity in the list, 0 when none was picked.
    LONG Select(CKivOverlayList& list, CMapObject* picked, CMapObject* (CKivMapEngine::*get)() const,
                void (CKivMapEngine::*set)(CMapObject*));
    // While automatic scrolling is on, its origin's mark over the map, in
    // the paint, so that no repaint between two steps takes it away.
    void DrawScrollOrigin(CDC* pDC);
    // A scroll-bar step of either bar.
    void Scroll(bool vertical, UINT nSBCode, UINT nPos);
    // The end of a scroll step: with redraw and the detailed areas shown,
    // the whole window is repainted, since their hatching follows the map.
    void EndScroll(BOOL redraw);
    // The centre of the client area (integer halves).
    POINT ClientCentre() const;
    // MapScroll with the window centre in world metres.
    void FireScrollCentre();
    // MapMoved with the window centre when it is not the one reported last.
    void ReportCentre();
    // MapMoved with the window centre after a layer step, whatever it was.
    void ReportLayerStep();

    CKivMapSite* m_pControl;
    CKivMapEngine* m_pEngine;
    BOOL m_bPaletteForeground = FALSE;
    BOOL m_bRealizing = FALSE;
    BOOL m_bScrolling = FALSE;
    BOOL m_bDetailedArea = FALSE;
    // The sheets of the open book that could not be read and were told of.
    std::set<const CKivPage*> m_unreadablePages;
    // Of the paint under way: whether it showed the message, met a sheet
    // that could not be read, and drew a sheet told of before.
    bool m_bToldThisPaint = false;
    bool m_bUnreadableThisPaint = false;
    bool m_bReadAgainThisPaint = false;
    // The window centre MapMoved reported last, thousandths of a second.
    LONG m_nLastLatitude = 0;
    LONG m_nLastLongitude = 0;

    // A drag with the left button: where it began (client pixels), the
    // sheet origin then, the position under the press (thousandths of a
    // second) and the block it was taken in, from which a drag that crosses
    // a change of layer goes on.
    POINT m_ptDragStart{0, 0};
    CDblPoint m_dragStartOrigin;
    LONG m_nDragLatitude = 0;
    LONG m_nDragLongitude = 0;
    const CKivLayerBlock* m_pDragBlock = nullptr;
    HCURSOR m_hCursorBeforeDrag = 0;
    BOOL m_bCtrlKey = FALSE;
    BOOL m_bOtherKey = FALSE;
    // Automatic scrolling: its origin (screen pixels) and speed (pixels a
    // step), and its timer while it runs.
    BOOL m_bAutoScroll = FALSE;
    POINT m_ptAutoScrollOrigin{0, 0};
    int m_nSpeedX = 0;
    int m_nSpeedY = 0;
    BOOL m_bInTimer = FALSE;
    UINT_PTR m_nTimerId = 0;
};

// Whether two blocks are drawn in one plane: the same projection origin.
bool SamePlane(const CKivLayerBlock& first, const CKivLayerBlock& second);

} // namespace control98
