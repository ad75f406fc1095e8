// The input side of the map view: the window's size and scroll bars, the
// drag with the left button, automatic scrolling with the middle button,
// the wheel and the keys, the texts and figures picked under the mouse, the
// step to the next layer, and the events that report where the map went.

#include "kivmapview.h"

#include "bookmodel.h"
#include "controlbitmap.h"
#include "kivmapengine.h"
#include "kivmapsite.h"
#include "mapcoord.h"
#include "mapobject.h"
#include "mapscroller.h"
#include "userfigure.h"

#include "controlcore/mapviewinput.h"

#include "foundation/arcmsec.h"
#include "foundation/kivbook.h"
#include "foundation/latlong.h"

#include "platform/gdi/dc.h"
#include "platform/win/cursor.h"
#include "platform/win/keyboard.h"
#include "platform/win/wnd.h"

#include <utility>

namespace control98 {

using controlcore::IDC_DRAG;
using controlcore::kAutoScrollPeriod;
using controlcore::kAutoScrollTimer;
using controlcore::kScrollMarkHalf;

namespace {

// A polyline is picked up to this many pixels away (exclusive).
constexpr int kPolylineReach = 10;

} // namespace

CKivMapView::~CKivMapView()
{
    CWnd* const window = m_pControl->GetWindow();
    if (m_nTimerId && window->GetSafeHwnd())
        window->KillTimer(m_nTimerId);
}

// ---------------------------------------------------------------------------
// Size and scroll bars

void CKivMapView::OnSize(UINT, int, int)
{
    FitToWindow();
}

void CKivMapView::OnMove(int, int)
{
    FitToWindow();
}

void CKivMapView::FitToWindow()
{
    CMapScroller* const scroller = m_pEngine->GetScroller();
    if (!m_pEngine->GetBook() || !scroller)
        return;
    CRect client;
    m_pControl->GetWindow()->GetClientRect(&client);
    scroller->GetMapCoord()->ExchangeRect(nullptr, client);
    scroller->UpdateScrollBars();
}

void CKivMapView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    Scroll(false, nSBCode, nPos);
}

void CKivMapView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    Scroll(true, nSBCode, nPos);
}

void CKivMapView::Scroll(bool vertical, UINT nSBCode, UINT nPos)
{
    CMapScroller* const scroller = m_pEngine->GetScroller();
    if (!m_pEngine->GetBook() || !scroller)
        return;
    m_bScrolling = TRUE;
    if (vertical)
        scroller->OnVScroll(nSBCode, nPos);
    else
        scroller->OnHScroll(nSBCode, nPos);
    // While the box is dragged the step goes on.
    if (nSBCode != SB_THUMBTRACK)
        EndScroll(TRUE);
    FireScrollCentre();
    ReportCentre();
}

// The hatching of detailed areas, and the origin mark of automatic
// scrolling, are drawn on the window over the map and must follow it.
void CKivMapView::EndScroll(BOOL redraw)
{
    if (redraw && (m_bDetailedArea || m_bAutoScroll))
        m_pControl->GetWindow()->InvalidateRect(nullptr, FALSE);
    m_bScrolling = FALSE;
}

// ---------------------------------------------------------------------------
// Dragging with the left button

void CKivMapView::OnLButtonDown(UINT, int x, int y)
{
    if (!m_pEngine->GetBook())
        return;
    if (m_bAutoScroll) {
        EndAutoScroll();
        return;
    }
    const CPoint point(x, y);
    const BOOL mouseScroll = m_pEngine->GetMouseScroll();
    if (mouseScroll) {
        m_hCursorBeforeDrag = SetCursor(LoadControlCursor(IDC_DRAG));
        m_bScrolling = TRUE;
        m_ptDragStart = point;
        m_dragStartOrigin = m_pEngine->GetMapCoord()->GetPlaneOrigin();
        m_pEngine->GetLatLongPoint(x, y, &m_nDragLatitude, &m_nDragLongitude);
        m_pDragBlock = m_pEngine->GetCurrentBlock();
        DragTo(point);
    }
    // What was selected shows unselected again.
    for (CMapObject* selected :
         {m_pEngine->GetSelectedText(), m_pEngine->GetSelectedPolyline(), m_pEngine->GetSelectedPolygon()})
        InvalidateGraphic(selected);
    m_pEngine->SetSelectedText(nullptr);
    m_pEngine->SetSelectedPolyline(nullptr);
    m_pEngine->SetSelectedPolygon(nullptr);
    PickText(x, y);
    CWnd* const window = m_pControl->GetWindow();
    if (mouseScroll && CWnd::GetCapture() != window && !m_bAutoScroll)
        window->SetCapture();
}

void CKivMapView::OnMouseMove(UINT, int x, int y)
{
    if (m_bScrolling && m_pEngine->GetMouseScroll()) {
        DragTo(CPoint(x, y));
        m_pEngine->UpdatePage();
    }
    if (m_bAutoScroll) {
        CPoint screen(x, y);
        m_pControl->GetWindow()->ClientToScreen(&screen);
        m_nSpeedX = controlcore::AutoScrollSpeed(screen.x, m_ptAutoScrollOrigin.x);
        m_nSpeedY = controlcore::AutoScrollSpeed(screen.y, m_ptAutoScrollOrigin.y);
    }
}

// A layer switched during the drag (by a key) moves the start to where the
// position under the press lies in the new layer, so that the drag goes on
// from the same place on the ground.
void CKivMapView::DragTo(POINT point)
{
    CMapScroller* const scroller = m_pEngine->GetScroller();
    CMapCoord* const mapper = m_pEngine->GetMapCoord();
    if (!scroller || !mapper)
        return;
    const CKivLayerBlock* block = m_pEngine->GetCurrentBlock();
    if (block != m_pDragBlock) {
        m_dragStartOrigin = mapper->GetPlaneOrigin();
        m_pDragBlock = block;
        m_pEngine->GetLogPoint(m_nDragLatitude, m_nDragLongitude, &m_ptDragStart.x, &m_ptDragStart.y);
    }
    const CPoint offset(point.x - m_ptDragStart.x, point.y - m_ptDragStart.y);
    if (offset.x >= -1 && offset.x <= 1 && offset.y >= -1 && offset.y <= 1)
        return;
    CDblPoint size;
    mapper->LogSizeToPlane(&size, offset);
    scroller->ScrollMapWindow(CDblPoint(m_dragStartOrigin.x - size.x, m_dragStartOrigin.y + size.y), TRUE, TRUE);
}

void CKivMapView::OnLButtonUp(UINT, int x, int y)
{
    const CPoint point(x, y);
    if (m_bScrolling && !m_bAutoScroll) {
        if (point != CPoint(m_ptDragStart))
            DragTo(point);
        EndScroll(TRUE);
        SetCursor(m_hCursorBeforeDrag);
    }
    if (CWnd::GetCapture() == m_pControl->GetWindow() && !m_bAutoScroll)
        ReleaseCapture();
    if (m_pEngine->GetBook())
        ReportCentre();
}

// ---------------------------------------------------------------------------
// Automatic scrolling with the middle button

void CKivMapView::OnMButtonDown(UINT, int x, int y)
{
    if (!m_pEngine->GetBook())
        return;
    if (m_bAutoScroll) {
        EndAutoScroll();
        return;
    }
    if (!m_pEngine->GetMouseScroll())
        return;
    CWnd* const window = m_pControl->GetWindow();
    m_nTimerId = window->SetTimer(kAutoScrollTimer, kAutoScrollPeriod);
    CPoint origin(x, y);
    window->ClientToScreen(&origin);
    m_ptAutoScrollOrigin = origin;
    m_bAutoScroll = TRUE;
    window->InvalidateRect(nullptr, FALSE);
}

void CKivMapView::EndAutoScroll()
{
    CWnd* const window = m_pControl->GetWindow();
    window->InvalidateRect(nullptr, FALSE);
    m_bAutoScroll = FALSE;
    m_nSpeedX = 0;
    m_nSpeedY = 0;
    if (m_nTimerId) {
        window->KillTimer(m_nTimerId);
        m_nTimerId = 0;
    }
}

void CKivMapView::OnMButtonUp(UINT, int, int)
{
    if (m_bAutoScroll)
        return;
    if (CWnd::GetCapture() == m_pControl->GetWindow())
        ReleaseCapture();
    if (m_pEngine->GetBook())
        ReportCentre();
}

void CKivMapView::OnRButtonDown(UINT, int, int)
{
    if (!m_bAutoScroll)
        return;
    EndAutoScroll();
    if (m_pEngine->GetBook())
        ReportCentre();
}

void CKivMapView::OnRButtonUp(UINT, int, int)
{
    if (!m_bAutoScroll && CWnd::GetCapture() == m_pControl->GetWindow())
        ReleaseCapture();
}

bool CKivMapView::GetAutoScrollPoint(POINT& point) const
{
    if (!m_bAutoScroll)
        return false;
    point = m_ptAutoScrollOrigin;
    m_pControl->GetWindow()->ScreenToClient(&point);
    return true;
}

// Every step moves the window centre by the speed. A tick that comes while
// one is handled (through messages dispatched meanwhile) is left out.
void CKivMapView::OnTimer(UINT nIDEvent)
{
    if (nIDEvent != kAutoScrollTimer || !m_bAutoScroll || m_bInTimer)
        return;
    m_bInTimer = TRUE;
    CWnd* const window = m_pControl->GetWindow();
    if (CWnd::GetCapture() != window)
        window->SetCapture();
    SetScrollCursor(m_nSpeedX, m_nSpeedY);
    if (m_nSpeedX == 0 && m_nSpeedY == 0) {
        m_bInTimer = FALSE;
        return;
    }
    m_bScrolling = TRUE;
    const POINT centre = ClientCentre();
    CentreOn(CPoint(centre.x + m_nSpeedX, centre.y + m_nSpeedY));
    POINT origin{0, 0};
    GetAutoScrollPoint(origin);
    m_pControl->SetMousePoint(origin);
    EndScroll(TRUE);
    // The copy of the mark that the map carried along goes with the rest.
    const CRect carried(origin.x - m_nSpeedX - kScrollMarkHalf, origin.y - m_nSpeedY - kScrollMarkHalf,
                        origin.x - m_nSpeedX + kScrollMarkHalf, origin.y - m_nSpeedY + kScrollMarkHalf);
    window->InvalidateRect(&carried, TRUE);
    // The map is painted now, the mark over it where the step leaves it.
    window->UpdateWindow();
    FireScrollCentre();
    m_bInTimer = FALSE;
}

void CKivMapView::SetScrollCursor(int dx, int dy)
{
    SetCursor(LoadControlCursor(controlcore::DirectionCursor(dx, dy)));
}

void CKivMapView::DrawScrollOrigin(CDC* pDC)
{
    POINT origin{0, 0};
    if (GetAutoScrollPoint(origin))
        controlcore::DrawScrollOriginMark(pDC, kPictureModule, origin);
}

void CKivMapView::CentreOn(POINT point)
{
    LONG latitude = 0;
    LONG longitude = 0;
    if (m_pEngine->GetLatLongPoint(point.x, point.y, &latitude, &longitude))
        m_pEngine->MoveTo(latitude, longitude, lmNoChange, 0);
}

// ---------------------------------------------------------------------------
// Wheel and keys

void CKivMapView::OnMouseWheel(UINT, short zDelta, int, int)
{
    if (!m_pEngine->GetBook() || !m_pEngine->GetMouseScroll())
        return;
    if (m_bCtrlKey) {
        StepLayer(zDelta > 0);
        FireScrollCentre();
        ReportLayerStep();
        return;
    }
    m_bScrolling = TRUE;
    CentreOn(controlcore::WheelTarget(ClientCentre(), zDelta, m_bOtherKey != FALSE));
    EndScroll(TRUE);
    FireScrollCentre();
    ReportCentre();
}

void CKivMapView::OnKeyDown(UINT nChar, UINT, UINT)
{
    CWnd* const window = m_pControl->GetWindow();
    if (m_bAutoScroll) {
        EndAutoScroll();
        if (CWnd::GetCapture() == window)
            ReleaseCapture();
    }
    if (nChar == VK_CONTROL)
        m_bCtrlKey = TRUE;
    else
        m_bOtherKey = TRUE;
    if (!m_pEngine->GetBook())
        return;
    CRect client;
    window->GetClientRect(&client);
    POINT centre = ClientCentre();
    if (controlcore::ArrowKeyTarget(nChar, client, centre)) {
        CentreOn(centre);
        FireScrollCentre();
    } else if (nChar == VK_PRIOR || nChar == VK_NEXT) {
        StepLayer(nChar == VK_PRIOR);
    }
}

void CKivMapView::OnKeyUp(UINT nChar, UINT, UINT)
{
    if (nChar == VK_CONTROL)
        m_bCtrlKey = FALSE;
    else
        m_bOtherKey = FALSE;
    if (!m_pEngine->GetBook())
        return;
    if (nChar == VK_PRIOR || nChar == VK_NEXT)
        ReportLayerStep();
    else
        ReportCentre();
}

// ---------------------------------------------------------------------------
// Layers

// Up walks the book's layers from the most detailed (its head) towards the
// widest, down the other way; every layer walked takes the block that holds
// the centre. The engine's switch of layer tells LayerChanged once.
BOOL CKivMapView::StepLayer(BOOL up)
{
    CKivBook* const book = m_pEngine->GetBook();
    const CKivLayer* const current = m_pEngine->GetCurrentLayer();
    const POINT centre = ClientCentre();
    CLatLong position;
    if (!book || !current || !m_pEngine->PointToLatLong(centre, position))
        return FALSE;
    const int count = book->m_layers.GetCount();
    bool passed = false;
    int index = up ? 0 : count - 1;
    for (POSITION pos = up ? book->m_layers.GetHeadPosition() : book->m_layers.GetTailPosition(); pos;
         index += up ? 1 : -1) {
        CKivLayer* const layer = up ? book->m_layers.GetNext(pos) : book->m_layers.GetPrev(pos);
        CShownBlocks& shown = m_pEngine->GetShownBlocks();
        ContainsPoint(shown, *layer, position);
        if (passed && shown.FindBlock(*layer, position)) {
            // The context menu lists the layers from the book's last.
            m_pEngine->OnMenuCommand(count - 1 - index, &centre);
            return TRUE;
        }
        passed = passed || layer == current;
    }
    return FALSE;
}

// ---------------------------------------------------------------------------
// Hit tests

LONG CKivMapView::Select(CKivOverlayList& list, CMapObject* picked, CMapObject* (CKivMapEngine::*get)() const,
                         void (CKivMapEngine::*set)(CMapObject*))
{
    if (!picked)
        return 0;
    InvalidateGraphic((m_pEngine->*get)());
    (m_pEngine->*set)(picked);
    InvalidateGraphic(picked);
    return static_cast<LONG>(list.GetObjectId(picked));
}

CMapObject* CKivMapView::HitIn(CKivOverlayList& list, POINT point, POSITION& pos, BOOL fromStart) const
{
    return list.FindNext(point, m_pControl->GetWindow(), m_pEngine->GetProjection(), m_pEngine->GetMapCoord(), pos,
                         fromStart);
}

LONG CKivMapView::PickText(int x, int y)
{
    if (!m_pEngine->GetBook() || !m_pEngine->GetVisibleText())
        return 0;
    POSITION pos = nullptr;
    CKivOverlayList& list = m_pEngine->GetTextList();
    return Select(list, HitIn(list, CPoint(x, y), pos, TRUE), &CKivMapEngine::GetSelectedText,
                  &CKivMapEngine::SetSelectedText);
}

LONG CKivMapView::PickPolygon(int x, int y)
{
    if (!m_pEngine->GetBook() || !m_pEngine->GetVisiblePolygon())
        return 0;
    POSITION pos = nullptr;
    CKivOverlayList& list = m_pEngine->GetPolygonList();
    return Select(list, HitIn(list, CPoint(x, y), pos, TRUE), &CKivMapEngine::GetSelectedPolygon,
                  &CKivMapEngine::SetSelectedPolygon);
}

// Of the polylines whose hit test accepts the point, the first that passes
// within 9 pixels of it.
LONG CKivMapView::PickPolyline(int x, int y)
{
    if (!m_pEngine->GetBook() || !m_pEngine->GetVisiblePolyline())
        return 0;
    CKivOverlayList& list = m_pEngine->GetPolylineList();
    const CPoint point(x, y);
    POSITION pos = nullptr;
    CMapObject* hit = HitIn(list, point, pos, TRUE);
    for (; hit; hit = pos ? HitIn(list, point, pos, FALSE) : nullptr) {
        const auto* figure = dynamic_cast<const CUserFigure*>(hit);
        const int distance = figure ? figure->DistanceTo(point, m_pEngine->GetProjection(), m_pEngine->GetMapCoord()) : -1;
        if (distance >= 0 && distance < kPolylineReach)
            break;
    }
    return Select(list, hit, &CKivMapEngine::GetSelectedPolyline, &CKivMapEngine::SetSelectedPolyline);
}

// ---------------------------------------------------------------------------
// Reporting where the map went

POINT CKivMapView::ClientCentre() const
{
    CRect client;
    m_pControl->GetWindow()->GetClientRect(&client);
    return POINT{(client.left + client.right) / 2, (client.top + client.bottom) / 2};
}

// Nothing without a book: a host may close the area from inside an event
// the step fired before.
void CKivMapView::FireScrollCentre()
{
    const CMapCoord* mapper = m_pEngine->GetMapCoord();
    if (!m_pEngine->GetBook() || !mapper)
        return;
    CDblPoint sheet;
    mapper->LogToWorld(&sheet, ClientCentre());
    CDblPoint world;
    mapper->PlaneToWorld(&world, sheet);
    m_pControl->FireMapScroll(world.x, world.y);
}

// A move along a parallel keeps the latitude, so the longitude is compared
// too: hosts that record where the map went would miss such moves.
void CKivMapView::ReportCentre()
{
    CLatLong centre;
    if (!m_pEngine->PointToLatLong(ClientCentre(), centre))
        return;
    const LONG latitude = DegreesToMsec(centre.latitude);
    const LONG longitude = DegreesToMsec(centre.longitude);
    if (latitude == m_nLastLatitude && longitude == m_nLastLongitude)
        return;
    m_pControl->FireMapMoved(latitude, longitude, FALSE);
    m_nLastLatitude = latitude;
    m_nLastLongitude = longitude;
}

void CKivMapView::ReportLayerStep()
{
    CLatLong centre;
    if (!m_pEngine->PointToLatLong(ClientCentre(), centre))
        return;
    m_nLastLatitude = DegreesToMsec(centre.latitude);
    m_nLastLongitude = DegreesToMsec(centre.longitude);
    m_pControl->FireMapMoved(m_nLastLatitude, m_nLastLongitude, TRUE);
}

} // namespace control98
