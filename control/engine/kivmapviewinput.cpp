// The input side of the map view: size and scroll bars, the drag with the
// left button, automatic scrolling with the middle button, the wheel and
// the keys, steps between layers, picking, and point or rectangle input.

#include "kivmapview.h"

#include "bookmodel.h"
#include "kivmapengine.h"
#include "kivmapsite.h"
#include "kivscriptcontrol.h"
#include "mapcoord.h"
#include "mapscroller.h"

#include "controlcore/mapviewinput.h"

#include "foundation/arcmsec.h"
#include "foundation/kivbook.h"
#include "foundation/latlong.h"
#include "foundation/saturatedtrunc.h"

#include "platform/gdi/dc.h"
#include "platform/win/cursor.h"
#include "platform/win/keyboard.h"
#include "platform/win/modulepictures.h"
#include "platform/win/wnd.h"

#include <cmath>

namespace vstrnct2 {

using controlcore::IDC_DRAG;
using controlcore::kAutoScrollPeriod;
using controlcore::kAutoScrollTimer;

namespace {

constexpr const char* kModule = "vstrnct2ocx";

} // namespace

CKivMapView::~CKivMapView()
{
    // The engine drops its pointer to the view first, so it must still be alive at this point. The
    // timer is killed only while m_nTimerId is set, which OnMButtonDown does and StopAutoScroll
    // undoes.
    m_pEngine->SetView(nullptr);
    CWnd* const window = m_pControl->GetWindow();
    if (m_nTimerId && window && window->GetSafeHwnd())
        window->KillTimer(m_nTimerId);
}

// ---------------------------------------------------------------------------
// Common steps

POINT CKivMapView::WindowCentre() const
{
    RECT client{0, 0, 0, 0};
    m_pControl->GetClientRect(&client);
    return POINT{(client.left + client.right) / 2, (client.top + client.bottom) / 2};
}

// Latitude (x) and longitude (y) in degrees, longitudes folded into
// -180..180.
bool CKivMapView::Position(POINT point, CDblPoint& position) const
{
    // Fails, leaving position untouched, when the engine can't turn the pixel into a place;
    // callers then keep what they had.
    CLatLong place;
    if (!m_pEngine->WindowToLatLong(point, place))
        return false;
    double longitude = place.longitude;
    // At most one full turn is taken off or added: 190 becomes -170, while exactly 180 or -180
    // stays as it is.
    if (longitude > 180.0)
        longitude -= 360.0;
    else if (longitude < -180.0)
        longitude += 360.0;
    position = CDblPoint(place.latitude, longitude);
    return true;
}

// Makes the place under a client pixel the new centre. Degrees go to the engine as whole numbers
// of 1/3600000 degree, so latitude 35.5 is passed as 127800000; 180 degrees gives 648000000, which
// still fits a LONG. A point without a place moves nothing.
void CKivMapView::MoveToWindowPoint(POINT point)
{
    CDblPoint position;
    if (!Position(point, position))
        return;
    m_pEngine->MoveTo(static_cast<LONG>(position.x * 3600000.0 + 0.5), static_cast<LONG>(position.y * 3600000.0 + 0.5),
                      lmNoChange, 0);
}

// Nothing without a book: a host may close the area from inside an event
// the step fired before.
void CKivMapView::ReportScrolling()
{
    const CMapCoord* mapper = m_pEngine->GetMapCoord();
    if (!m_pEngine->GetBook() || !mapper)
        return;
    CDblPoint sheet;
    CDblPoint plane;
    // Two conversions are chained: the centre pixel becomes a sheet point, and the sheet point
    // becomes the plane pair that the event carries.
    mapper->PlaneToWorld(plane, mapper->LogToWorld(sheet, WindowCentre()));
    m_pControl->FireMapScroll(plane.x, plane.y);
}

// Ends automatic scrolling but keeps the mouse. After a stop by a button, that button's release
// finds m_bAutoScroll off and gives the mouse back; OnKeyDown has no such release to wait for and
// calls ReleaseCapture itself.
void CKivMapView::StopAutoScroll()
{
    CWnd* const window = m_pControl->GetWindow();
    // Invalidate only marks the window for a later paint. By then m_bAutoScroll is off, so
    // DrawScrollOrigin leaves the mark out and the old one disappears.
    if (window && window->GetSafeHwnd())
        window->Invalidate(FALSE);
    m_bAutoScroll = FALSE;
    m_nVectorX = 0;
    m_nVectorY = 0;
    if (m_nTimerId) {
        if (window && window->GetSafeHwnd())
            window->KillTimer(m_nTimerId);
        m_nTimerId = 0;
    }
}

void CKivMapView::Capture()
{
    CWnd* const window = m_pControl->GetWindow();
    if (window && window->GetSafeHwnd() && CWnd::GetCapture() != window)
        window->SetCapture();
    m_bCapture = TRUE;
}

void CKivMapView::ReleaseCapture()
{
    CWnd* const window = m_pControl->GetWindow();
    // The mouse is released only if the control's window holds it, so a capture taken by another
    // window stays. The leading :: picks the Win32 function; without it this method would call
    // itself without end.
    if (window && CWnd::GetCapture() == window)
        ::ReleaseCapture();
    m_bCapture = FALSE;
}

// ---------------------------------------------------------------------------
// Size and scroll bars

void CKivMapView::OnSize(UINT nType, int cx, int cy)
{
    CMapScroller* const scroller = m_pEngine->GetScroller();
    if (!m_pEngine->GetBook() || !scroller)
        return;
    scroller->OnSize(nType, cx, cy);
    scroller->UpdateScrollBars();
}

// A move is handled as a size message with the present client size; type 0 is SIZE_RESTORED.
void CKivMapView::OnMove(int, int)
{
    RECT client;
    if (m_pControl->GetClientRect(&client))
        OnSize(0, client.right - client.left, client.bottom - client.top);
}

void CKivMapView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CMapScroller* const scroller = m_pEngine->GetScroller();
    if (!m_pEngine->GetBook() || !scroller)
        return;
    // Set before the scroller runs, so that IsScrolling already answers yes for anything that asks
    // during the step. While the thumb is dragged (SB_THUMBTRACK) it stays set between messages;
    // the next message with another code clears it and asks for a full repaint.
    m_bTracking = TRUE;
    scroller->OnHScroll(nSBCode, nPos, pScrollBar);
    if (nSBCode != SB_THUMBTRACK) {
        m_bTracking = FALSE;
        m_pControl->GetWindow()->Invalidate(FALSE);
    }
    ReportScrolling();
}

void CKivMapView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CMapScroller* const scroller = m_pEngine->GetScroller();
    if (!m_pEngine->GetBook() || !scroller)
        return;
    m_bTracking = TRUE;
    scroller->OnVScroll(nSBCode, nPos, pScrollBar);
    if (nSBCode != SB_THUMBTRACK) {
        m_bTracking = FALSE;
        m_pControl->GetWindow()->Invalidate(FALSE);
    }
    ReportScrolling();
}

// ---------------------------------------------------------------------------
// The left button: drag, rectangle input, the text picked

void CKivMapView::OnLButtonDown(UINT, POINT point)
{
    if (!m_pEngine->GetBook())
        return;
    CWnd* const window = m_pControl->GetWindow();
    m_ptLastScreen = point;
    window->ClientToScreen(&m_ptLastScreen);
    CKivScriptControl* const script = m_pEngine->GetScriptControl();
    // With picking disabled, a press drops the script's selection, even when the same press only
    // stops automatic scrolling below.
    if (script && !script->GetEnablePick())
        script->ClearSelection();
    // A press during automatic scrolling is used up by stopping it: it starts no drag and picks no
    // text.
    if (m_bAutoScroll) {
        StopAutoScroll();
        return;
    }
    CMapScroller* const scroller = m_pEngine->GetScroller();
    if (m_bInputOn && m_nInputMode == 2) {
        window->Invalidate(FALSE);
        CDblPoint position;
        if (Position(point, position))
            m_inputPositions[0] = m_inputPositions[1] = position;
        m_bInputDragging = TRUE;
        // The rectangle starts with no extent, both corners at the press; MoveRubberRect then
        // moves only the second corner.
        m_rcInput = RECT{point.x, point.y, point.x, point.y};
    } else if (scroller) {
        // Loaded at the first drag: a view may be made where no cursor can be.
        if (!m_hDragCursor)
            m_hDragCursor = LoadModuleCursor(kModule, IDC_DRAG);
        // The cursor replaced here is kept and put back by OnLButtonUp when the drag ends.
        m_hPreviousCursor = SetCursor(m_hDragCursor);
        m_bTracking = TRUE;
        m_ptDragStart = point;
        m_dragStartCentre = m_pEngine->GetMapCoord()->GetCenter();
        // The place under the press is kept besides the pixel, because a pixel loses its meaning
        // when the layer changes; DragStep turns the place back into a pixel of the new layer.
        m_pEngine->GetLatLongPoint(point.x, point.y, &m_nDragLatitude, &m_nDragLongitude);
        m_pDragLayer = m_pEngine->GetCurrentBlock();
        DragStep(point);
    }
    // Selections are cleared before the pick, since PickText returns early while texts are hidden
    // and would leave the old ones standing.
    m_pEngine->SetSelectedText(0, nullptr);
    m_pEngine->SetSelectedFigure(nullptr);
    m_pEngine->SetSelectedText(1, nullptr);
    PickText(point, 1);
    // Holding the mouse lets the drag go on, and its release arrive, when the pointer leaves the
    // window.
    if (scroller && !m_bAutoScroll)
        Capture();
}

// A layer switched during the drag (by a key) moves the start to where the
// place under the press lies in the new layer.
void CKivMapView::DragStep(POINT point)
{
    CMapScroller* const scroller = m_pEngine->GetScroller();
    CMapCoord* const mapper = m_pEngine->GetMapCoord();
    if (!scroller || !mapper)
        return;
    const CKivLayerBlock* block = m_pEngine->GetCurrentBlock();
    if (block != m_pDragLayer) {
        m_dragStartCentre = mapper->GetCenter();
        m_pEngine->GetLogPoint(m_nDragLatitude, m_nDragLongitude, &m_ptDragStart.x, &m_ptDragStart.y);
        m_pDragLayer = block;
    }
    const SIZE delta{point.x - m_ptDragStart.x, point.y - m_ptDragStart.y};
    // A distance of at most one pixel on both axes is ignored, so a slightly shaky click doesn't
    // move the map: (1, -1) does nothing, (2, 0) scrolls.
    if (delta.cx >= -1 && delta.cx <= 1 && delta.cy >= -1 && delta.cy <= 1)
        return;
    CDblPoint size;
    mapper->LogToWorldSize(size, delta);
    // The new centre is worked out from the centre at the start of the drag and the whole distance
    // since, not from the previous step, so rounding doesn't add up over many mouse moves.
    scroller->ScrollMapWindow(CDblPoint(m_dragStartCentre.x - size.x, m_dragStartCentre.y + size.y), TRUE, TRUE);
}

// The corners are not sorted: left and top keep the press, right and bottom follow the pointer. A
// press at (100, 80) dragged to (40, 50) leaves left 100 and right 40, so readers must not take
// left for the smaller value.
void CKivMapView::MoveRubberRect(POINT point)
{
    m_rcInput.right = point.x;
    m_rcInput.bottom = point.y;
    CDblPoint position;
    if (Position(point, position))
        m_inputPositions[1] = position;
    m_pControl->GetWindow()->Invalidate(FALSE);
}

void CKivMapView::OnMouseMove(UINT, POINT point)
{
    CWnd* const window = m_pControl->GetWindow();
    POINT screen = point;
    window->ClientToScreen(&screen);
    m_ptLastScreen = screen;
    if (m_bInputOn && m_bInputDragging && m_nInputMode == 2) {
        MoveRubberRect(point);
        return;
    }
    if (m_bTracking && m_pEngine->GetScroller()) {
        DragStep(point);
        m_pEngine->UpdatePage();
    }
    if (m_bAutoScroll) {
        // Speeds come from the distance to the origin in screen pixels, the space m_ptOrigin is
        // kept in. They are only stored here; OnTimer applies them at each tick, so the map keeps
        // moving while the mouse rests.
        m_nVectorX = controlcore::AutoScrollSpeed(screen.x, m_ptOrigin.x);
        m_nVectorY = controlcore::AutoScrollSpeed(screen.y, m_ptOrigin.y);
    }
}

// The rectangle dragged for the script is kept in the input positions; the
// script controller that asks for it takes it from there.
void CKivMapView::OnLButtonUp(UINT, POINT point)
{
    CWnd* const window = m_pControl->GetWindow();
    m_ptLastScreen = point;
    window->ClientToScreen(&m_ptLastScreen);
    if (m_bInputOn && m_nInputMode == 2) {
        if (m_bInputDragging) {
            MoveRubberRect(point);
            // MoveRubberRect has just brought the second position up to date, so the query gets
            // the final corners: latitude and longitude of the press, then of the release.
            if (CKivScriptControl* script = m_pEngine->GetScriptControl())
                script->OpenQueryURL(DegreesToMsec(m_inputPositions[0].x), DegreesToMsec(m_inputPositions[0].y),
                                     DegreesToMsec(m_inputPositions[1].x), DegreesToMsec(m_inputPositions[1].y));
        }
        m_bInputDragging = FALSE;
    } else if (m_bTracking && !m_bAutoScroll) {
        if (point.x != m_ptDragStart.x || point.y != m_ptDragStart.y)
            DragStep(point);
        m_bTracking = FALSE;
        window->Invalidate(FALSE);
        SetCursor(m_hPreviousCursor);
    }
    // While automatic scrolling runs the view still needs the mouse, so a button release must not
    // give it away.
    if (!m_bAutoScroll)
        ReleaseCapture();
}

// ---------------------------------------------------------------------------
// Automatic scrolling with the middle button

void CKivMapView::OnMButtonDown(UINT, POINT point)
{
    // A toggle: one press starts automatic scrolling, the next stops it. Both speeds are 0 at the
    // start, so the map stands still until the mouse moves. The mouse itself is captured by the
    // first timer tick.
    if (!m_pEngine->GetBook())
        return;
    if (m_bAutoScroll) {
        StopAutoScroll();
        return;
    }
    if (!m_pEngine->GetScroller())
        return;
    CWnd* const window = m_pControl->GetWindow();
    m_nTimerId = static_cast<UINT>(window->SetTimer(kAutoScrollTimer, kAutoScrollPeriod));
    m_ptOrigin = point;
    window->ClientToScreen(&m_ptOrigin);
    m_bAutoScroll = TRUE;
    window->Invalidate(FALSE);
}

void CKivMapView::OnMButtonUp(UINT, POINT)
{
    if (!m_bAutoScroll)
        ReleaseCapture();
}

void CKivMapView::OnRButtonDown(UINT, POINT)
{
    if (m_bAutoScroll)
        StopAutoScroll();
}

void CKivMapView::OnRButtonUp(UINT, POINT)
{
    if (!m_bAutoScroll)
        ReleaseCapture();
}

// A tick that comes while one is handled (through messages dispatched
// meanwhile) is left out.
void CKivMapView::OnTimer(UINT nIDEvent)
{
    if (nIDEvent != kAutoScrollTimer || !m_bAutoScroll || m_bTimerBusy)
        return;
    m_bTimerBusy = TRUE;
    CWnd* const window = m_pControl->GetWindow();
    Capture();
    // Chosen anew at each tick, so the cursor follows the direction of the current speeds.
    SetCursor(LoadModuleCursor(kModule, DirectionCursor(m_nVectorX, m_nVectorY)));
    if (m_nVectorX != 0 || m_nVectorY != 0) {
        // A paint that happens during the move sees m_bTracking and leaves out the origin mark.
        // The flag is cleared before Invalidate, so the paint that follows the tick draws it
        // again.
        m_bTracking = TRUE;
        const POINT centre = WindowCentre();
        m_ptDragStart = centre;
        // The pixel that lies the speed away from the middle becomes the new middle: with the
        // centre at (320, 240) and speeds (5, -3), the place at (325, 237) is centred.
        MoveToWindowPoint(POINT{centre.x + m_nVectorX, centre.y + m_nVectorY});
        // The origin is converted at every tick, because its client pixel changes if the window
        // moves on the screen.
        POINT origin = m_ptOrigin;
        window->ScreenToClient(&origin);
        m_pControl->SetScrollOrigin(origin);
        m_bTracking = FALSE;
        window->Invalidate(FALSE);
        ReportScrolling();
    }
    m_bTimerBusy = FALSE;
}

// Icon 216 is drawn over the map in the control's own picture, not on the
// screen: every tick repaints the window, and the paint draws the mark.
void CKivMapView::DrawScrollOrigin(CDC* pDC)
{
    if (!m_bAutoScroll || m_bTracking)
        return;
    POINT origin = m_ptOrigin;
    m_pControl->GetWindow()->ScreenToClient(&origin);
    controlcore::DrawScrollOriginMark(pDC, kModule, origin);
}

// ---------------------------------------------------------------------------
// Wheel and keys

BOOL CKivMapView::OnMouseWheel(UINT nFlags, short zDelta, POINT)
{
    if (!m_pEngine->GetBook() || !m_pEngine->GetScroller())
        return 0;
    // Ctrl counts whether its key message reached this view or only the wheel message reports it.
    // Forward goes to a coarser layer, and the message counts as handled even when no further
    // layer exists.
    if (m_bCtrlHeld || (nFlags & MK_CONTROL)) {
        LayerStep(zDelta > 0 ? TRUE : FALSE);
        return 1;
    }
    // A held key other than Ctrl has the same effect as Shift here, since m_bOtherKeyHeld doesn't
    // tell them apart.
    const POINT target = controlcore::WheelTarget(WindowCentre(), zDelta, m_bOtherKeyHeld || (nFlags & MK_SHIFT));
    m_bTracking = TRUE;
    MoveToWindowPoint(target);
    m_bTracking = FALSE;
    m_pControl->GetWindow()->Invalidate(FALSE);
    ReportScrolling();
    return 1;
}

void CKivMapView::OnKeyDown(UINT nChar, UINT, UINT)
{
    if (m_bAutoScroll) {
        StopAutoScroll();
        ReleaseCapture();
    }
    // The key flags are noted before the checks below, so that the wheel finds them right even if
    // the key was pressed without a book or a scroll bar.
    if (nChar == VK_CONTROL)
        m_bCtrlHeld = TRUE;
    else
        m_bOtherKeyHeld = TRUE;
    if (!m_pControl->GetScrollBar() || !m_pEngine->GetBook() || !m_pEngine->GetScroller())
        return;
    RECT client{0, 0, 0, 0};
    m_pControl->GetClientRect(&client);
    POINT target = WindowCentre();
    // ArrowKeyTarget changes target for the keys it accepts. Page Up and Page Down are tried after
    // it and step to a coarser or finer layer.
    if (controlcore::ArrowKeyTarget(nChar, client, target))
        MoveToWindowPoint(target);
    else if (nChar == VK_PRIOR || nChar == VK_NEXT)
        LayerStep(nChar == VK_PRIOR ? TRUE : FALSE);
    ReportScrolling();
}

void CKivMapView::OnKeyUp(UINT nChar, UINT, UINT)
{
    if (nChar == VK_CONTROL)
        m_bCtrlHeld = FALSE;
    else
        m_bOtherKeyHeld = FALSE;
}

// ---------------------------------------------------------------------------
// Layers, picking and input

// Finer walks from the coarsest layer (the book's tail) towards the finest,
// coarser the other way; each layer walked takes the block that holds the
// position.
BOOL CKivMapView::LayerStep(BOOL coarser)
{
    CKivBook* const book = m_pEngine->GetBook();
    CKivLayer* const current = m_pEngine->GetCurrentLayer();
    CLatLong position;
    if (!book || !current || !m_pEngine->WindowToLatLong(WindowCentre(), position))
        return FALSE;
    bool passed = false;
    for (POSITION pos = coarser ? book->m_layers.GetHeadPosition() : book->m_layers.GetTailPosition(); pos;) {
        CKivLayer* const layer = coarser ? book->m_layers.GetNext(pos) : book->m_layers.GetPrev(pos);
        if (layer == current) {
            passed = true;
            continue;
        }
        // Layers met before the current one are skipped. With A (finest), B, C, D and B current, a
        // coarser step walks A, B, C and takes C, or D if C has no block at the centre; a finer
        // step walks D, C, B and takes A.
        if (!passed || !m_pEngine->GetShownBlocks().FindBlock(*layer, position))
            continue;
        const LONG oldScale = SaturatedTrunc(current->m_dScale);
        const LONG newScale = SaturatedTrunc(layer->m_dScale);
        // A switch that fails ends the step; layers further on are not tried, and no event is
        // fired.
        if (!m_pEngine->SwitchLayer(layer, FALSE))
            return FALSE;
        m_pControl->FireLayerChanged(oldScale, newScale);
        return TRUE;
    }
    return FALSE;
}

CMapObject* CKivMapView::PickText(POINT point, int slot)
{
    if (!m_pEngine->GetBook() || !m_pEngine->GetVisibleText())
        return nullptr;
    CMapObject* const text =
        m_pEngine->GetTextList().HitTest(point, nullptr, m_pControl->GetWindow(), m_pEngine->GetProjection(),
                                         m_pEngine->GetMapCoord());
    // The old text is invalidated while the slot still names it, the new one after the change, so
    // both areas are repainted. A miss stores null and so empties the slot.
    InvalidateGraphic(m_pEngine->GetSelectedText(slot));
    m_pEngine->SetSelectedText(slot, text);
    InvalidateGraphic(text);
    return text;
}

CMapObject* CKivMapView::PickFigure(POINT point)
{
    if (!m_pEngine->GetBook() || !m_pEngine->GetVisibleFigure())
        return nullptr;
    const CKivOverlayList& figures = m_pEngine->GetFigureList();
    const CKivProjection* projection = m_pEngine->GetProjection();
    const CMapCoord* mapper = m_pEngine->GetMapCoord();
    CMapObject* candidate = nullptr;
    CWnd* const window = m_pControl->GetWindow();
    // A candidate whose code falls outside 0 to 9 is passed over and the search resumes behind it.
    // Unlike PickText, a miss leaves the previous selection in place.
    while ((candidate = figures.HitTest(point, candidate, window, projection, mapper)) != nullptr) {
        const int code = figures.HitCode(candidate, point, window, projection, mapper);
        if (code >= 0 && code < 10)
            break;
    }
    if (!candidate)
        return nullptr;
    InvalidateGraphic(m_pEngine->GetSelectedFigure());
    m_pEngine->SetSelectedFigure(candidate);
    InvalidateGraphic(candidate);
    return candidate;
}

BOOL CKivMapView::TakeInputPoint(POINT point)
{
    CDblPoint position;
    if (Position(point, position))
        m_inputPositions[0] = position;
    // The point is stored even while input is off; the result tells the caller whether it counts.
    // Right and bottom are not touched.
    m_rcInput.left = point.x;
    m_rcInput.top = point.y;
    return m_bInputOn;
}

void CKivMapView::BeginInput(int mode)
{
    // The point of an input that ended, even one taken as a host ended it
    // from inside the query's event, is none of this one's.
    if (!m_bInputOn)
        m_rcInput = RECT{-1, -1, -1, -1};
    // Called while input is already on, this changes the mode and cancels a rectangle drag but
    // keeps the points given so far.
    m_bInputOn = TRUE;
    m_nInputMode = mode;
    m_bInputDragging = FALSE;
}

void CKivMapView::EndInput()
{
    // The positions in degrees are not reset, so they can still be read after the input ends; only
    // the pixel rectangle goes back to -1.
    m_bInputOn = FALSE;
    m_rcInput = RECT{-1, -1, -1, -1};
    m_bInputDragging = FALSE;
    CWnd* const window = m_pControl->GetWindow();
    if (window && window->GetSafeHwnd())
        window->Invalidate(FALSE);
}

void CKivMapView::InvalidateGraphic(CMapObject* object)
{
    CWnd* const window = m_pControl->GetWindow();
    if (object && window && window->GetSafeHwnd() && m_pEngine->GetBook())
        object->Invalidate(window, m_pEngine->GetProjection(), m_pEngine->GetMapCoord());
}

} // namespace vstrnct2
