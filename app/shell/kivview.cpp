/*
 * Connects the main map control to the user: it turns the control's mouse and paint events, menu
 * commands and window messages into marks, selections, popup menus and moves of the map. The
 * control and the objects drawn on it belong to the document, while the view keeps the state of
 * the interaction, such as the last click and the rubber band. A band starts at a left press,
 * follows the mouse and becomes two geographic corners on release; later paints work out its
 * rectangle from those corners. The control's paint event draws the overlays over the map and then
 * brings the location map into step.
 */
#include "kivview.h"

#include "kivdoc.h"
#include "kivapp.h"
#include "kivdoctemplate.h"
#include "doccutouthost.h"
#include "inputhandler.h"
#include "mainframe.h"
#include "navigationdlgs.h"
#include "navigationvalues.h"
#include "resourceids.h"

#include "app/points/oldpointimport.h"
#include "app/export/cutoutdlg.h"
#include "app/points/figmaindlg.h"
#include "app/overlays/mapshape.h"
#include "app/overlays/overlaycontainer.h"
#include "foundation/arcmsec.h"
#include "foundation/dblgeom.h"
#include "foundation/dmstext.h"
#include "foundation/kivbookshelf.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobject.h"
#include "platform/text/cp932.h"
#include "platform/win/commandids.h"
#include "platform/win/cursor.h"
#include "platform/win/menu.h"
#include "platform/win/messages.h"
#include "platform/win/sysmetrics.h"
#include "platform/win/winapp.h"
#include "resources/vstrn98ocx/controldispids.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

IMPLEMENT_DYNCREATE(CKivView, CView)

BEGIN_EVENTSINK_MAP(CKivView, CView)
    ON_EVENT(CKivView, kMapControlID, DISPID_MOUSEDOWN, OnMapMouseDown, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
    ON_EVENT(CKivView, kMapControlID, DISPID_MOUSEUP, OnMapMouseUp, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
    ON_EVENT(CKivView, kMapControlID, DISPID_MOUSEMOVE, OnMapMouseMove, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
    ON_EVENT(CKivView, kMapControlID, DISPID_DBLCLICK, OnMapDblClick, VTS_NONE)
    ON_EVENT(CKivView, kMapControlID, eventidPaint, OnMapPaint, VTS_NONE)
    ON_EVENT(CKivView, kMapControlID, eventidPageChanged, OnMapPageChanged, VTS_BSTR VTS_BSTR VTS_BSTR VTS_BSTR)
END_EVENTSINK_MAP()

BEGIN_COMMAND_MAP(CKivView, CView)
    ON_COMMAND(32895, OnCenterHere)
    ON_COMMAND(32776, OnMoveSubWindowHere)
    ON_UPDATE_COMMAND_UI(32776, OnUpdateMoveSubWindowHere)
    ON_COMMAND(32791, OnSelectArea)
    ON_UPDATE_COMMAND_UI(32791, OnUpdateSelectArea)
    ON_COMMAND(ID_FIGURE_REGISTER, OnRegisterFigure)
    ON_UPDATE_COMMAND_UI(ID_FIGURE_REGISTER, OnUpdateRegisterFigure)
    ON_COMMAND(41113, OnMeasure)
    ON_UPDATE_COMMAND_UI(41113, OnUpdateMeasure)
    ON_COMMAND(32793, OnScaleRulers)
    ON_UPDATE_COMMAND_UI(32793, OnUpdateScaleRulers)
    ON_COMMAND(ID_BOOKMARK_HIDE, OnBookmarkHide)
    ON_UPDATE_COMMAND_UI(ID_BOOKMARK_HIDE, OnUpdateBookmarkHide)
    ON_COMMAND(32792, OnPrintSettings)
    ON_UPDATE_COMMAND_UI(32792, OnUpdatePrintSettings)
    ON_COMMAND(32840, OnPrintSettingsAgain)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
    // The framework's own print runs the same loop: here the job is laid
    // out for the page without the settings sheet either way.
    ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrint)
END_COMMAND_MAP()

namespace {

using platform::text::Cp932Literal;

// The icon messages, numbered at the program's start.
UINT IconDataReadyMessage()
{
    // The number is known only at run time and cannot be a case label, which is why WindowProc
    // compares it after its switch.
    static const UINT message = RegisterWindowMessage("WM_ICONDATAREADY");
    return message;
}
UINT IconProgressMessage()
{
    static const UINT message = RegisterWindowMessage("WM_ICONPROGRESS");
    return message;
}


// The cursor of the rubber band.
HCURSOR SelectionCursor()
{
    // 0 without an application object, so a caller that compares cursors has to rule out 0 first,
    // as OnUpdateSelectArea does.
    const CKivApp* app = GetKivApp();
    return app ? app->m_hCrossCursor : 0;
}

// A filled shape without outline: a dot of radius 4 or a square of +-4
// pixels.
void DrawMarkShape(CDC* pDC, const CPoint& point, COLORREF color, bool square)
{
    CBrush brush(color);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    CGdiObject* oldPen = pDC->SelectStockObject(NULL_PEN);
    if (square)
        pDC->Rectangle(point.x - 4, point.y - 4, point.x + 4, point.y + 4);
    else
        pDC->Ellipse(point.x - 4, point.y - 4, point.x + 4, point.y + 4);
    // Both old objects go back before the function ends: the brush is deleted there, and GDI does
    // not delete one that is still selected.
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

// Where the latitude/longitude dialog's place lies: a cross with a ring.
void DrawCrossHair(CDC* pDC, const CPoint& point)
{
    CPen pen(PS_SOLID, 4, RGB(0, 0, 255));
    CPen* oldPen = pDC->SelectObject(&pen);
    // A hollow brush keeps the ring from covering the map inside it.
    CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    pDC->MoveTo(point.x - 30, point.y);
    pDC->LineTo(point.x + 30, point.y);
    pDC->MoveTo(point.x, point.y - 30);
    pDC->LineTo(point.x, point.y + 30);
    pDC->Ellipse(point.x - 24, point.y - 24, point.x + 24, point.y + 24);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

// The 10 x 10 pixel box round a point.
CRect BoxAround(const POINT& point) { return CRect(point.x - 5, point.y - 5, point.x + 5, point.y + 5); }

// A position as the control takes it: longitudes west of -30 degrees lie
// east of 180.
void ToControl(const CLatLong& pos, LONG& latitude, LONG& longitude) { LatLongToMsec(pos, &latitude, &longitude); }

// One coordinate as degrees, minutes and seconds to a tenth, seconds that
// would show as 60.0 carried into the minutes and the minutes into degrees.
CString FormatAngle(const char* format, LONG milliseconds, const char* positive, const char* negative)
{
    CDms dms = MsecToDms(std::abs(milliseconds));
    // Must run before the degrees and minutes are read, because it may change them: 128,399,980 is
    // 35 degrees 39 minutes 59.98 seconds and shows as 35 degrees 40 minutes 00.0. The sign was
    // taken off above and shows as the leading word; 0 takes the positive one.
    const double seconds = CarryTenthSeconds(dms);
    CString text;
    // The format must take a string, two integers and a floating-point number, in that order.
    text.Format(Cp932Literal(format).c_str(), milliseconds < 0 ? negative : positive, static_cast<int>(dms.degrees),
                static_cast<int>(dms.minutes), seconds);
    return text;
}

} // namespace

CKivDoc* CKivView::GetDocument() const { return static_cast<CKivDoc*>(m_pDocument); }

// Left empty because the map control fills the view and paints itself; the overlays are drawn in
// OnMapPaint.
void CKivView::OnDraw(CDC*) {}

int CKivView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    CKivDoc* pDoc = GetDocument();
    if (!pDoc)
        return 0;
    // The user areas loaded at start-up reach the control before any area
    // is shown, so that one of them can be the first.
    const CKivApp* app = GetKivApp();
    pDoc->CreateMapControl(this, app && app->m_pBookShelf ? CKivDoc::UserAreasOf(*app->m_pBookShelf->m_pAdded)
                                                          : std::vector<CKivDoc::CUserArea>());
    return 0;
}

void CKivView::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CView::OnShowWindow(bShow, nStatus);
    if (CKivDoc* pDoc = GetDocument())
        pDoc->ShowMapWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CKivView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    if (CKivDoc* pDoc = GetDocument())
        pDoc->SizeMapWindow(cx, cy);
}

void CKivView::OnSetFocus(CWnd* pOldWnd)
{
    CView::OnSetFocus(pOldWnd);
    if (CKivDoc* pDoc = GetDocument(); pDoc && pDoc->m_map.GetSafeHwnd())
        pDoc->m_map.SetFocus();
}

void CKivView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // The set-up below runs once for this view. The flag is set before the work starts, so a
    // repeated call, even a nested one, returns here.
    if (m_bInitialUpdate)
        return;
    m_bInitialUpdate = TRUE;
    CKivDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    pDoc->ShowMapWindow(SW_SHOW);
    pDoc->InitAfterView();
    // The settings give back the area and place of the last run; without
    // them the map opens on the first installed area.
    if (auto* pTemplate = dynamic_cast<CKivDocTemplate*>(pDoc->GetDocTemplate()))
        pTemplate->LoadFrameSettings();
    pDoc->ShowFirstArea();
}

LRESULT CKivView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KIV_INVALIDATEALL:
        InvalidateAll(static_cast<BOOL>(wParam));
        return 0;
    case WM_KIV_CALLWITHMAPHOST:
        CallWithMapHost(reinterpret_cast<CInputHandler*>(wParam));
        return 0;
    // Both messages move the main map to the position in wParam. They differ in the flag alone: a
    // scroll in linked mode is FALSE, a step of dragging the outline TRUE.
    case WM_KIV_SUBMAP_MOVE:
        return OnSubWindowMove(wParam, FALSE);
    case WM_KIV_SUBMAP_OUTLINE:
        return OnSubWindowMove(wParam, TRUE);
    case WM_KIV_SCRIPTOBJECTQUERY:
        return OnScriptObjectQuery(wParam, lParam);
    default:
        break;
    }
    if (message == IconDataReadyMessage()) {
        GetDocument()->OnIconDataReady(wParam, lParam);
        return 0;
    }
    if (message == IconProgressMessage()) {
        GetDocument()->OnIconProgress(wParam, lParam);
        return 0;
    }
    return CView::WindowProc(message, wParam, lParam);
}

// The view and the control are separate windows, so invalidating one does not repaint the other.
void CKivView::InvalidateAll(BOOL bErase)
{
    Invalidate(bErase);
    if (CKivDoc* pDoc = GetDocument(); pDoc && pDoc->m_map.GetSafeHwnd())
        pDoc->m_map.Invalidate(bErase);
}

// Hints are ignored: any update of the document repaints the whole map.
void CKivView::OnUpdate(CView*, LPARAM, CObject*) { InvalidateAll(TRUE); }

void CKivView::CallWithMapHost(CInputHandler* pHandler)
{
    if (pHandler)
        pHandler->Attach(this, &GetDocument()->m_map);
}

LRESULT CKivView::OnSubWindowMove(WPARAM wParam, BOOL bKeepRecord)
{
    CKivDoc* pDoc = GetDocument();
    const auto* pos = reinterpret_cast<const CLatLong*>(wParam);
    // Without an area there is nothing to move. The position is read during the message, so
    // senders may pass a local variable through SendMessage.
    if (!pos || pDoc->m_map.GetAreaCode().IsEmpty())
        return 0;
    // The area a held band selected is left behind by the move.
    if (!m_tracker.IsEmpty() && !m_tracker.IsTracking(1)) {
        DropSelection();
        pDoc->m_pCutOutHost->NotifySelection(CCutOutDialog::WM_SELECTION_NONE);
        pDoc->m_pZaurusHost->NotifySelection(CCutOutDialog::WM_SELECTION_NONE);
    }
    // The location map records the place once the person lets go of it.
    std::optional<CKivDoc::CProgramMove> programMove;
    // Held in an optional so that it can be made conditionally and still live until the function
    // returns, which spans the MoveTo below.
    if (!bKeepRecord)
        programMove.emplace(*pDoc);
    // Passing the present scale keeps the main map on its own layer; the location map dictates the
    // place, not the scale.
    pDoc->m_map.MoveTo(DegreesToMsec(pos->latitude), DegreesToMsec(pos->longitude), lmNoChange,
                       pDoc->m_map.GetLayerScale());
    return 0;
}

// The order of the calls is the stacking order, since what is drawn later lies on top. Places are
// turned into window points anew at each call, and a mark whose place the control cannot convert
// is left out. OnMapPaint and OnMapMouseUp both call this with the control's device context.
void CKivView::DrawOverlays(CDC* pDC)
{
    CKivDoc* pDoc = GetDocument();
    LONG x = 0, y = 0;
    // The icon's point is its centre.
    if (const CKivApp* app = GetKivApp(); m_bPickedPoint && app && app->m_hMapIcon &&
                                          pDoc->m_map.GetLogPoint(m_nPickedLatitude, m_nPickedLongitude, &x, &y))
        pDC->DrawIconEx(x - 16, y - 16, app->m_hMapIcon, 0, 0, DI_NORMAL);
    // This dot is kept in window pixels, unlike the marks below, which are converted from latitude
    // and longitude.
    if (m_bClickDot)
        DrawMarkShape(pDC, m_ptClickDot, RGB(255, 0, 0), false);
    if (m_bViewMark && pDoc->m_map.GetLogPoint(m_nMarkLatitude, m_nMarkLongitude, &x, &y))
        DrawMarkShape(pDC, CPoint(x, y), RGB(0, 0, 255), true);
    // The place the user marked with a double click, which a click takes
    // away: what point registration, paste and copy take as the place.
    LONG latitude = 0, longitude = 0;
    if (CLatLong mark; pDoc->GetMarkPosition(&mark)) {
        ToControl(mark, latitude, longitude);
        if (pDoc->m_map.GetLogPoint(latitude, longitude, &x, &y))
            DrawMarkShape(pDC, CPoint(x, y), RGB(0, 0, 255), true);
    }
    CKivMap* map = &pDoc->m_map;
    for (CGenreObjectList* list : {pDoc->m_pGenreObjects.get(), pDoc->m_pGenreObjects2.get()})
        if (list && list->m_bDisplay)
            list->DrawAll(pDC, map);
    pDoc->m_wizardPreviews.Draw(pDC, map);
    pDoc->m_measureLine.Draw(pDC, map);
    pDoc->m_measureArrow.Draw(pDC, map);
    for (CRulerGuideLine& guide : pDoc->m_rulerGuides)
        guide.Draw(pDC, map);
    pDoc->m_targetMark.Draw(pDC, map);
    if (pDoc->m_pDispText)
        pDoc->m_pDispText->Draw(pDC, map);
    if (pDoc->m_pLinkTarget)
        pDoc->m_pLinkTarget->Draw(pDC, map);
    if (pDoc->m_pUserPoints)
        pDoc->m_pUserPoints->Draw(pDC);
    if (CKivOldPointImport* places = pDoc->m_pDictionaryHost->GetPlaces())
        places->Draw(pDC);
    // The object the person chose, over the objects drawn so far.
    if (CInputHandler* handler = pDoc->GetInputHandler())
        handler->Draw(pDC, map);
    // The program's marks (toll, traffic, bookmarks, icons) lie over the
    // custom data and the chosen object, under the figures.
    if (COverlayContainer* overlays = GetAppOverlayContainer()) {
        CDrawContext context(pDC, map);
        overlays->ApplyToLayers(&context, overlays->GetAdapter());
    }
    pDoc->m_figures.Draw(pDC);
    ToControl(pDoc->m_autoMark, latitude, longitude);
    if (pDoc->m_bAutoMark && pDoc->m_map.GetLogPoint(latitude, longitude, &x, &y))
        DrawMarkShape(pDC, CPoint(x, y), RGB(255, 0, 0), false);
    pDoc->m_pGpsStations->DrawAll(pDC);
    double latitude2 = 0, longitude2 = 0;
    // The cross follows the entry in the open dialog, and is left out while that entry does not
    // convert to a position.
    if (pDoc->m_bLatLongDlgOpen && pDoc->m_pLatLongDlg &&
        LatLongOfEntry(pDoc->m_pLatLongDlg->m_lastValid, &latitude2, &longitude2)) {
        ToControl(CLatLong(latitude2, longitude2), latitude, longitude);
        if (pDoc->m_map.GetLogPoint(latitude, longitude, &x, &y))
            DrawCrossHair(pDC, CPoint(x, y));
    }
}

// Sends the location map up to two messages: the centre, if linked, and the outline, if shown. The
// result tells whether a move was due, not whether one was sent: it is TRUE in unlinked mode as
// well.
BOOL CKivView::SyncSubWindow(BOOL bForce)
{
    CMainFrame* frame = GetMainFrame();
    CKivMapEx& map = GetDocument()->m_map;
    // Both maps must show the same area, otherwise the centre and the outline would belong to a
    // different map.
    if (!frame || !frame->m_wndSubWindow.GetSafeHwnd() ||
        frame->m_wndSubWindow.m_map.GetAreaCode() != map.GetAreaCode())
        return FALSE;
    CLatLong centre;
    if (!GetMapCentre(centre))
        return FALSE;
    CRect client;
    map.GetClientRect(&client);
    const BOOL gpsFollowing = GetDocument()->m_bGpsOnMove && GetDocument()->m_pGpsStations->IsRunning();
    BOOL moved = FALSE;
    // While the location map is the active window it leads, and sending it the centre would answer
    // its own move. A forced call or GPS tracking overrides that.
    if (bForce || CWnd::GetActiveWindow() == frame || gpsFollowing) {
        // An lParam of 0 tells the location map that GPS drives the move; any other value means an
        // ordinary one.
        if (frame->m_bSubWindowLinked)
            frame->m_wndSubWindow.SendMessage(WM_KIV_SUBMAP_MOVE, reinterpret_cast<WPARAM>(&centre),
                                              gpsFollowing ? 0 : reinterpret_cast<LPARAM>(this));
        moved = TRUE;
    }
    // Does not depend on linked mode or the active window: the outline has to follow each change
    // of the main map. It is sent only when both corners of the window convert to metres.
    if (frame->m_bSubWindowFrame) {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (map.LogToMeter(client.left, client.top, &x1, &y1) && map.LogToMeter(client.right, client.bottom, &x2, &y2)) {
            const CDblRect outline(CDblPoint(x1, y1), CDblPoint(x2, y2));
            frame->m_wndSubWindow.SendMessage(WM_KIV_SUBMAP_OUTLINE, reinterpret_cast<WPARAM>(&outline),
                                              reinterpret_cast<LPARAM>(this));
        }
    }
    return moved;
}

void CKivView::CenterOn(const CLatLong& pos)
{
    CKivDoc* pDoc = GetDocument();
    CRect client;
    pDoc->m_map.GetClientRect(&client);
    const CRect box = BoxAround(client.CenterPoint());
    pDoc->m_map.InvalidateRect(&box);
    // The centre is recorded once it stands, as one place.
    pDoc->MoveMapTo(pos, lmNoChange, 0);
    pDoc->RefreshMapPosition();
}

void CKivView::InvalidatePosition(const CLatLong& pos)
{
    // A place the control cannot convert to a window point has no mark on the screen, so there is
    // nothing to repaint.
    LONG latitude = 0, longitude = 0, x = 0, y = 0;
    ToControl(pos, latitude, longitude);
    if (!GetDocument()->m_map.GetLogPoint(latitude, longitude, &x, &y))
        return;
    // The marks are drawn on the control's window, over its map.
    const CRect box = BoxAround(CPoint(x, y));
    // The marks reach 4 pixels from their point, so a box of 5 pixels each way covers them.
    GetDocument()->m_map.InvalidateRect(&box, FALSE);
}

CString CKivView::FormatLatLong(LONG nLatitude, LONG nLongitude)
{
    // Folds the control's eastward longitudes back: 648,000,000 is 180 degrees and 1,296,000,000
    // is 360. 720,000,000, or 200 degrees east, becomes -576,000,000 and shows as 160 degrees
    // west.
    if (nLongitude > 648000000)
        nLongitude -= 1296000000;
    CString text;
    // The inner strings are temporaries that live until the whole statement ends, so the pointers
    // from GetString stay valid while Format reads them.
    text.Format("%s %s", FormatAngle("%s%2d度%02d分%04.1f秒", nLatitude, Cp932Literal("北緯").c_str(),
                                     Cp932Literal("南緯").c_str())
                             .GetString(),
                FormatAngle("%s%2d度%02d分%04.1f秒", nLongitude, Cp932Literal("東経").c_str(),
                            Cp932Literal("西経").c_str())
                    .GetString());
    return text;
}

CString CKivView::FormatLatLongLines(LONG nLatitude, LONG nLongitude)
{
    // The trip through degrees and back folds the longitude, so FormatAngle gets a signed value
    // from which it can choose east or west.
    const CLatLong folded = MsecToLatLong(nLatitude, nLongitude);
    const LONG latitude = DegreesToMsec(folded.latitude);
    const LONG longitude = DegreesToMsec(folded.longitude);
    return FormatAngle("%s : %2d度%02d分%04.1f秒  ", latitude, Cp932Literal("北緯").c_str(),
                       Cp932Literal("南緯").c_str()) +
           FormatAngle("%s : %2d度%02d分%04.1f秒", longitude, Cp932Literal("東経").c_str(),
                       Cp932Literal("西経").c_str());
}

CString CKivView::FormatDistanceXY(const CKivMap& map, LONG nLatitude1, LONG nLongitude1, LONG nLatitude2,
                                   LONG nLongitude2)
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    map.LatLongToMeter(nLatitude1, nLongitude1, &x1, &y1);
    map.LatLongToMeter(nLatitude2, nLongitude2, &x2, &y2);
    double dy = std::fabs(y2 - y1);
    double dx = std::fabs(x2 - x1);
    const char* unit = "ｍ";
    // Both distances share one unit, chosen by the Y distance: 1500 and 200 metres show as 1.500
    // and 0.200 Ｋｍ, while a Y distance of exactly 1000 stays in metres.
    if (dy > 1000) {
        dy /= 1000;
        dx /= 1000;
        unit = "Ｋｍ";
    }
    CString text;
    text.Format(Cp932Literal("Ｙ方向 : %.3f%s Ｘ方向 : %.3f%s").c_str(), dy, Cp932Literal(unit).c_str(), dx,
                Cp932Literal(unit).c_str());
    return text;
}

void CKivView::ShowMousePosition()
{
    LONG latitude = 0, longitude = 0;
    CFrameWnd* pFrame = GetParentFrame();
    // When the control has no position for the mouse, the message line keeps its last text.
    if (pFrame && GetDocument()->m_map.GetMouseLatLong(&latitude, &longitude))
        pFrame->SetMessageText(FormatLatLong(latitude, longitude));
}

BOOL CKivView::GetMapCentre(CLatLong& pos) const
{
    const CKivMapEx& map = GetDocument()->m_map;
    CRect client;
    map.GetClientRect(&client);
    LONG latitude = 0, longitude = 0;
    // The centre is that of the control's client area. If the control has no position there, pos
    // is left untouched and the caller must not use it.
    if (!map.GetLatLongPoint(client.Width() / 2, client.Height() / 2, &latitude, &longitude))
        return FALSE;
    pos = MsecToLatLong(latitude, longitude);
    return TRUE;
}

BOOL CKivView::GetMouseDegrees(CLatLong& pos) const
{
    LONG latitude = 0, longitude = 0;
    if (!GetDocument()->m_map.GetMouseLatLong(&latitude, &longitude))
        return FALSE;
    pos = MsecToLatLong(latitude, longitude);
    return TRUE;
}

void CKivView::OnMapMouseDown(short nButton, short nShift, LONG x, LONG y)
{
    // Stored before any test because the double-click event has no arguments: OnMapDblClick reads
    // the shift state from here.
    m_nLastButton = nButton;
    m_nLastShift = nShift;
    if (GetDocument()->m_map.GetAreaCode().IsEmpty())
        return;
    if (nButton == 1) {
        m_ptClickDot = CPoint(x, y);
        OnLeftButtonDown();
    } else if (nButton == 2) {
        OnRightButtonDown(x, y);
    }
}

// The steps build on each other: the click position is stored, the old marks are removed, then the
// open dialogs may claim the click. What they leave goes to the rubber band, the choice of an
// object and the script.
void CKivView::OnLeftButtonDown()
{
    CKivDoc* pDoc = GetDocument();
    CKivMapEx& map = pDoc->m_map;
    pDoc->m_bTargetPlace = FALSE;
    LONG latitude = 0, longitude = 0;
    if (!map.GetMouseLatLong(&latitude, &longitude))
        return;
    m_nClickLatitude = latitude;
    m_nClickLongitude = longitude;
    if (COverlayContainer* overlays = GetAppOverlayContainer(); overlays && HasMousePoint())
        overlays->PressAt(m_mousePoint, overlays->GetAdapter());
    // The automation mark follows the click: it leaves its old place.
    if (pDoc->m_bAutoMark)
        InvalidatePosition(pDoc->m_autoMark);
    // Updated even while the mark is hidden, so that it stands at the last click once it is shown.
    pDoc->m_autoMark = MsecToLatLong(latitude, longitude);
    if (pDoc->m_bAutoMark)
        InvalidatePosition(pDoc->m_autoMark);
    CLatLong mark;
    if (pDoc->GetMarkPosition(&mark)) {
        LONG markLatitude = 0, markLongitude = 0, x = 0, y = 0;
        ToControl(mark, markLatitude, markLongitude);
        if (map.GetLogPoint(markLatitude, markLongitude, &x, &y)) {
            CRect client;
            map.GetClientRect(&client);
            CRect box;
            // The box is repainted while the mark's old place is still known, before
            // SetMarkPosition clears it. An intersection that is empty means the mark lies outside
            // the window.
            if (box.IntersectRect(BoxAround(CPoint(x, y)), client))
                map.InvalidateRect(&box);
        }
        pDoc->SetMarkPosition(FALSE, nullptr);
    }
    CMainFrame* frame = GetMainFrame();
    // A plain click places the name of the figure under edit, and shows
    // where with the mark.
    if (frame && m_nLastShift == 0 && frame->m_pFigListDlg->GetSafeHwnd()) {
        frame->m_pFigListDlg->OnMapPosition(latitude, longitude);
        const CLatLong click = MsecToLatLong(latitude, longitude);
        // Sets the mark that was cleared just above, now at the clicked place.
        pDoc->SetMarkPosition(TRUE, &click);
    }
    // A Shift click is a point of the measurement dialog while it shows, a
    // Ctrl click one of the figure under edit, else one of the map-server
    // wizard's line or area.
    if (frame && m_nLastShift != 0) {
        const CLatLong click = MsecToLatLong(latitude, longitude);
        // A click accepted by the measurement or the figure dialog ends here, so it neither starts
        // a band nor chooses an object. A click passed to the wizard goes on to the steps below.
        if (m_nLastShift == 1) {
            if (frame->m_measureDlg.GetSafeHwnd() && frame->m_measureDlg.AddPoint(click.latitude, click.longitude))
                return;
        } else if (frame->m_pFigListDlg->GetSafeHwnd()) {
            if (frame->m_pFigListDlg->OnMapClick(click))
                return;
        } else {
            frame->m_wizard.OnMapMouseDown(click);
        }
    }
    // With no band, a press starts one. With a band held, the press only drops it, and a new one
    // needs another press.
    if (m_bSelectionMode && m_tracker.IsEmpty()) {
        BeginSelection(m_ptClickDot.x, m_ptClickDot.y);
    } else {
        if (m_bSelectionMode)
            DropSelection();
        pDoc->m_pZaurusHost->NotifySelection(CCutOutDialog::WM_SELECTION_NONE);
    }
    ChooseObjectAtMouse();
    OnScriptMouseDown();
}

void CKivView::BeginSelection(LONG x, LONG y)
{
    CKivMapEx& map = GetDocument()->m_map;
    CDC* pDC = map.GetDC();
    if (!pDC)
        return;
    // The cross is set before the tracker begins and the former cursor is saved only once a band
    // has started; otherwise it is put back at once.
    const HCURSOR cursor = SetCursor(SelectionCursor());
    if (m_tracker.Begin(pDC, CPoint(x, y), &map)) {
        m_hSavedCursor = cursor;
        LONG px = 0, py = 0;
        map.GetMouseLatLong(&m_nSelLatitude1, &m_nSelLongitude1);
        // The first corner is taken from the control's geographic position and turned back into
        // pixels, so both forms of it name the same point.
        if (map.GetLogPoint(m_nSelLatitude1, m_nSelLongitude1, &px, &py))
            m_ptSelFirst = CPoint(px, py);
    } else {
        SetCursor(cursor);
        // A band that did not start may leave a rectangle behind; the map under it is repainted.
        CRect held;
        if (m_tracker.End(&held))
            map.InvalidateRect(&held);
    }
    map.ReleaseDC(pDC);
}

void CKivView::FinishSelection(LONG x, LONG y)
{
    CKivMapEx& map = GetDocument()->m_map;
    CRect client;
    map.GetClientRect(&client);
    // The button may be released outside the window. In a client area 800 wide, a release at x =
    // 850 counts as 800, and one at -20 as 0.
    const CPoint end(std::clamp(x, client.left, client.right), std::clamp(y, client.top, client.bottom));
    if (CDC* pDC = map.GetDC()) {
        // One last step to the clamped point comes before Finish, so that the band held matches
        // the corners worked out below.
        m_tracker.Track(pDC, end);
        m_tracker.Finish(pDC);
        map.ReleaseDC(pDC);
    }
    if (m_hSavedCursor)
        SetCursor(m_hSavedCursor);
    CRect band(m_ptSelFirst, end);
    // The band may have been dragged up or to the left, so its sides are put in order before the
    // corners are converted.
    band.NormalizeRect();
    LONG lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0;
    if (!map.GetLatLongPoint(band.left, band.top, &lat1, &lon1) ||
        !map.GetLatLongPoint(band.right, band.bottom, &lat2, &lon2))
        return;
    // North-west first, south-east second.
    m_nSelLatitude1 = std::max(lat1, lat2);
    m_nSelLongitude1 = std::min(lon1, lon2);
    m_nSelLatitude2 = std::min(lat1, lat2);
    m_nSelLongitude2 = std::max(lon1, lon2);
}

void CKivView::DropSelection()
{
    // The callers tell the dialogs that follow the rectangle.
    EndTracking();
    // Follows EndTracking, which needs the tracker's rectangle to repaint the map under it. Zero
    // corners are equal corners, which count as no selection.
    m_tracker.Reset();
    m_nSelLatitude1 = m_nSelLongitude1 = m_nSelLatitude2 = m_nSelLongitude2 = 0;
}

// Without an area the mode does not change and no error is given, so a caller that needs the
// outcome has to read m_bSelectionMode afterwards, as OnSelectArea does. Ending the mode also
// cancels a band in progress.
void CKivView::SetTrackingMode(BOOL bOn)
{
    CKivMapEx& map = GetDocument()->m_map;
    if (map.GetAreaCode().IsEmpty())
        return;
    m_bSelectionMode = bOn;
    if (bOn) {
        m_tracker.Reset();
        // With mouse scrolling on, the drag that should draw the band would move the map instead.
        if (map.GetMouseScroll())
            map.SetMouseScroll(FALSE);
    } else {
        if (CDC* pDC = map.GetDC()) {
            m_tracker.Cancel(pDC);
            map.ReleaseDC(pDC);
        }
        if (!map.GetMouseScroll())
            map.SetMouseScroll(TRUE);
    }
}

void CKivView::EndTracking()
{
    CRect held;
    // Nothing was held, so there is no rectangle to repaint and no cursor to put back. This makes
    // the method harmless to call at any time.
    if (!m_tracker.End(&held))
        return;
    CKivMapEx& map = GetDocument()->m_map;
    if (!map.GetAreaCode().IsEmpty())
        map.InvalidateRect(&held);
    if (m_hSavedCursor)
        SetCursor(m_hSavedCursor);
}

// Worked out from the geographic corners, not from stored pixels, so the result follows scrolling
// and a change of layer. It is empty when there is no area or no band, or when a corner does not
// convert.
void CKivView::GetSelectionRect(CRect& rect) const
{
    rect.SetRectEmpty();
    const CKivMapEx& map = GetDocument()->m_map;
    if (map.GetAreaCode().IsEmpty() || m_tracker.IsEmpty())
        return;
    LONG x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (map.GetLogPoint(m_nSelLatitude1, m_nSelLongitude1, &x1, &y1) &&
        map.GetLogPoint(m_nSelLatitude2, m_nSelLongitude2, &x2, &y2))
        rect.SetRect(x1, y1, x2, y2);
}

void CKivView::OnSelectArea()
{
    GetDocument()->m_pZaurusHost->NotifySelection(CCutOutDialog::WM_SELECTION_NONE);
    EndTracking();
    // The command is a toggle. Either the cross cursor or the command flag counts as "on", so
    // choosing it in that state ends the mode.
    if (GetCursor() != SelectionCursor() && !m_bSelectionCommand) {
        SetTrackingMode(TRUE);
        // Copies what SetTrackingMode really did: without an area the mode stays off and the menu
        // item must not show a check.
        m_bSelectionCommand = m_bSelectionMode;
    } else {
        SetTrackingMode(FALSE);
        m_bSelectionCommand = FALSE;
    }
}

void CKivView::OnUpdateSelectArea(CCmdUI* pCmdUI)
{
    const BOOL selectionCursor = SelectionCursor() && GetCursor() == SelectionCursor();
    // CancelTrackedSelection and EndSelectionTracking end the mode without touching the command
    // flag, so it is brought back into line here, each time the menu item is updated.
    if ((!m_bSelectionMode && !GetDocument()->m_map.GetAreaCode().IsEmpty()) || selectionCursor)
        m_bSelectionCommand = FALSE;
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(selectionCursor || m_bSelectionCommand);
}

void CKivView::OnMeasure()
{
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    CKivDoc* pDoc = GetDocument();
    // One dialog serves the frame: if it exists it is brought back, not made again. A new one is
    // given the document's own line and arrow, the objects DrawOverlays paints.
    if (frame->m_measureDlg.GetSafeHwnd())
        frame->m_measureDlg.ShowWindow(SW_RESTORE);
    else
        frame->m_measureDlg.Create(frame, &pDoc->m_map, &pDoc->m_measureLine, &pDoc->m_measureArrow);
}

// Null unless the list dialog exists and its sheet has a window, so the result can be used without
// another window test and also decides whether the command is enabled.
CKivFigMainDlg* CKivView::FigureUnderEdit() const
{
    const CMainFrame* frame = GetMainFrame();
    CKivFigMainDlg* sheet = frame && frame->m_pFigListDlg ? frame->m_pFigListDlg->GetSheet() : nullptr;
    return sheet && sheet->GetSafeHwnd() ? sheet : nullptr;
}

void CKivView::OnRegisterFigure()
{
    if (CKivFigMainDlg* sheet = FigureUnderEdit())
        sheet->OnRegister();
}

void CKivView::OnUpdateRegisterFigure(CCmdUI* pCmdUI) { pCmdUI->Enable(FigureUnderEdit() != nullptr); }

void CKivView::OnUpdateMeasure(CCmdUI* pCmdUI) { pCmdUI->Enable(!GetDocument()->m_map.GetAreaCode().IsEmpty()); }

void CKivView::OnScaleRulers()
{
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    if (GetDocument()->m_map.GetLayerScale() >= kWideAreaScale)
        frame->ShowScaleRulers(FALSE);
    frame->ShowScaleRulers(!frame->m_bScaleRulers);
}

void CKivView::OnUpdateScaleRulers(CCmdUI* pCmdUI)
{
    const CMainFrame* frame = GetMainFrame();
    pCmdUI->Enable(GetDocument()->m_map.GetLayerScale() < kWideAreaScale);
    pCmdUI->SetCheck(frame && frame->m_bScaleRulers);
}

void CKivView::OnRightButtonDown(LONG x, LONG y)
{
    // The menu of an overlay object under the mouse comes first, then
    // that of the document's own objects.
    if (COverlayContainer* overlays = GetAppOverlayContainer(); overlays && HasMousePoint())
        if (CMenu* menu = overlays->ContextMenuAt(m_mousePoint, overlays->GetAdapter())) {
            // The event gives client coordinates of the control, while TrackPopupMenu wants screen
            // coordinates. The view is the owner, so the chosen command arrives here.
            CPoint screen(x, y);
            GetDocument()->m_map.ClientToScreen(&screen);
            menu->TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, this);
            return;
        }
    CLatLong pos;
    if (!GetMouseDegrees(pos))
        return;
    CBookmarkList* bookmarks = GetDocument()->GetBookmarks();
    // Set before any menu opens, so the place is already known when a command from one of the
    // menus is carried out.
    if (bookmarks)
        bookmarks->SetCandidateClickPoint(pos.latitude, pos.longitude);
    if (ShowObjectMenu(x, y))
        return;
    if (bookmarks)
        bookmarks->SetCandidateKind(1);
    CMenu* popup = GetDocument()->GetMapContextMenu(pos);
    if (!popup)
        return;
    CMainFrame* frame = GetMainFrame();
    const BOOL subWindow = frame && frame->m_wndSubWindow.GetSafeHwnd();
    // Moving the location map by hand makes sense only when it exists and is not linked; a linked
    // one follows by itself.
    popup->EnableMenuItem(32776, MF_BYCOMMAND | (subWindow && !frame->m_bSubWindowLinked ? MF_ENABLED : MF_GRAYED));
    // Must be stored before the menu is shown: OnCenterHere runs from it and takes this place, not
    // where the mouse is by then.
    m_contextPos = pos;
    CPoint screen(x, y);
    GetDocument()->m_map.ClientToScreen(&screen);
    popup->TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

void CKivView::OnMapMouseMove(short, short, LONG x, LONG y)
{
    CKivMapEx& map = GetDocument()->m_map;
    if (map.GetAreaCode().IsEmpty())
        return;
    UpdateLinkCursor();
    if (COverlayContainer* overlays = GetAppOverlayContainer(); overlays && HasMousePoint())
        overlays->SetCursorPoint(m_mousePoint, overlays->GetAdapter());
    // A band in progress follows the mouse; one already held stays as it is.
    if (m_bSelectionMode && m_tracker.IsTracking(1))
        if (CDC* pDC = map.GetDC()) {
            m_tracker.Track(pDC, CPoint(x, y));
            map.ReleaseDC(pDC);
        }
    ShowMousePosition();
}

void CKivView::OnMapMouseUp(short, short, LONG x, LONG y)
{
    CKivDoc* pDoc = GetDocument();
    // Outside selection mode any release tells both dialogs that nothing is selected and draws the
    // overlays at once, without waiting for a paint of the map.
    if (!m_bSelectionMode) {
        pDoc->m_pCutOutHost->NotifySelection(CCutOutDialog::WM_SELECTION_NONE);
        pDoc->m_pZaurusHost->NotifySelection(CCutOutDialog::WM_SELECTION_NONE);
        if (CDC* pDC = pDoc->m_map.GetDC()) {
            DrawOverlays(pDC);
            pDoc->m_map.ReleaseDC(pDC);
        }
        pDoc->NotifyEventWindow();
        return;
    }
    if (m_hSavedCursor)
        SetCursor(m_hSavedCursor);
    // No band is in progress, for instance after a press that only dropped the one held, so there
    // is nothing to finish.
    if (!m_tracker.IsTracking(1))
        return;
    // Sets the four corner values that the tests below compare. A click without a drag gives equal
    // corners and so ends as no selection.
    FinishSelection(x, y);
    if (pDoc->m_map.GetAreaCode().IsEmpty())
        return;
    // A band with an extent is the map-server wizard's rectangle while it
    // asks for one.
    if (CMainFrame* frame = GetMainFrame();
        frame && m_nSelLatitude1 != m_nSelLatitude2 && m_nSelLongitude1 != m_nSelLongitude2)
        frame->m_wizard.OnMapRangeSelected(m_nSelLatitude1, m_nSelLongitude1, m_nSelLatitude2, m_nSelLongitude2);
    // A band whose corners share a latitude or a longitude selects nothing.
    if (m_nSelLatitude1 == m_nSelLatitude2 || m_nSelLongitude1 == m_nSelLongitude2) {
        DropSelection();
        pDoc->m_pCutOutHost->NotifySelection(CCutOutDialog::WM_SELECTION_NONE);
        pDoc->m_pZaurusHost->NotifySelection(CCutOutDialog::WM_SELECTION_NONE);
    } else {
        pDoc->m_pCutOutHost->NotifySelection(CCutOutDialog::WM_SELECTION_AREA);
        pDoc->m_pZaurusHost->NotifySelection(CCutOutDialog::WM_SELECTION_AREA);
    }
    pDoc->NotifyEventWindow();
}

void CKivView::OnMapDblClick()
{
    CKivDoc* pDoc = GetDocument();
    if (pDoc->m_map.GetAreaCode().IsEmpty())
        return;
    // An overlay object that takes the double click ends it here, before the dialogs, the script
    // or the mark see it.
    if (COverlayContainer* overlays = GetAppOverlayContainer();
        overlays && HasMousePoint() && overlays->SelectAt(m_mousePoint, overlays->GetAdapter()))
        return;
    CLatLong pos;
    if (!GetMouseDegrees(pos))
        return;
    CMainFrame* pointFrame = GetMainFrame();
    CPointRegisterDialog* points =
        pointFrame && pointFrame->m_pPointRegisterDlg->GetSafeHwnd() ? pointFrame->m_pPointRegisterDlg.get() : nullptr;
    // The point dialog, the script and the wizard are all told, and none of them stops the steps
    // that follow; opening a user point does.
    if (points)
        points->OnMapDoubleClick(static_cast<UINT>(m_nLastShift), pos);
    OnScriptDoubleClick();
    if (pointFrame)
        pointFrame->m_wizard.OnMapDoubleClick(pos.latitude, pos.longitude);
    if (OpenUserPointAt(points))
        return;
    // While a photo is shown, the place double-clicked is its new position,
    // and the pick mark goes there, not where it stood before.
    if (CMainFrame* frame = GetMainFrame(); frame && frame->m_dlgExifInfo.GetSafeHwnd()) {
        LONG latitude = 0, longitude = 0;
        // Read again in the control's integer unit, which the pick mark and the photo dialog take;
        // pos holds the same place in degrees.
        const BOOL picked = pDoc->m_map.GetMouseLatLong(&latitude, &longitude);
        if (picked) {
            m_bPickedPoint = TRUE;
            m_nPickedLatitude = latitude;
            m_nPickedLongitude = longitude;
        }
        pDoc->ShowViewMark(pos);
        if (picked)
            frame->m_dlgExifInfo.SetPickedPosition(latitude, longitude);
    }
    if (CMainFrame* frame = GetMainFrame(); frame && frame->m_pSearchConditionDlg)
        frame->m_pSearchConditionDlg->SetCenterPoint(pos);
    pDoc->SetMarkPosition(TRUE, &pos);
    // Comes after SetMarkPosition, so the repaint it causes already finds the new mark.
    InvalidatePosition(pos);
    if (const CMainFrame* frame = GetMainFrame(); frame && frame->m_bCentering)
        CenterOn(pos);
}

BOOL CKivView::OpenUserPointAt(CPointRegisterDialog* pDialog)
{
    CKivDoc* pDoc = GetDocument();
    // HasMousePoint also fills m_mousePoint, which the hit test below uses, so the call cannot be
    // dropped or moved behind it.
    if (!pDoc->m_pUserPoints || !HasMousePoint())
        return FALSE;
    auto* point = dynamic_cast<CPointRecord*>(pDoc->m_pUserPoints->HitTest(m_mousePoint, &pDoc->m_map));
    if (!point)
        return FALSE;
    // With the registration dialog open, the double click picks the point there; otherwise it
    // follows the point's link. Either way the result is TRUE and the caller leaves the mark
    // alone.
    if (pDialog)
        pDialog->SelectPoint(point);
    else
        pDoc->OpenHyperlink(ResolveLinkTarget(point->GetLinkTarget(), pDoc->m_pUserPoints->GetFileName()),
                            point->GetLinkLocation());
    return TRUE;
}

void CKivView::OnMapPaint()
{
    CKivMapEx& map = GetDocument()->m_map;
    if (map.GetAreaCode().IsEmpty())
        return;
    if (CDC* pDC = map.GetDC()) {
        // While the map is scrolling the overlays are left out; they are drawn with the paint that
        // comes once it has stopped.
        if (!map.GetIsScrolling()) {
            DrawOverlays(pDC);
            // A band being dragged is drawn inverted by the tracker itself.
            // A band held stands on the ground it selected, which a scroll
            // or another layer moves in the window: copy and print take
            // that ground.
            if (!m_tracker.IsEmpty() && !m_tracker.IsTracking(1)) {
                CRect held;
                GetSelectionRect(held);
                // An empty rectangle means the corners could not be converted, and the tracker
                // then keeps the place it had.
                if (!held.IsRectEmpty())
                    m_tracker.MoveHeld(held);
                m_tracker.Draw(pDC);
            }
        }
        map.ReleaseDC(pDC);
    }
    // Not forced: the centre goes out only if the main frame is active or GPS is being followed,
    // while the outline is sent regardless.
    SyncSubWindow(FALSE);
    // Every move of the map, whoever made it, ends in this paint.
    if (CMainFrame* frame = GetMainFrame())
        frame->OnMapShown();
    CRect window;
    GetWindowRect(&window);
    window.right -= GetSystemMetrics(SM_CYHSCROLL);
    window.bottom -= GetSystemMetrics(SM_CYHSCROLL);
    POINT cursor{};
    // The map may have moved under a resting mouse, which brings no mouse event, so the position
    // shown is renewed here too.
    if (GetCursorPos(&cursor) && window.PtInRect(cursor))
        ShowMousePosition();
}

void CKivView::OnMapPageChanged(const char*, const char*, const char* lpszNewPage, const char* lpszNewTitle)
{
    GetDocument()->SetPageTitle(lpszNewPage, lpszNewTitle);
}

// Gives up a band that is still being dragged and leaves selection mode. FALSE means there was
// none, and a band already held is kept.
BOOL CKivView::CancelTrackedSelection()
{
    if (!m_tracker.IsTracking(1))
        return FALSE;
    DropSelection();
    SetTrackingMode(FALSE);
    return TRUE;
}

// Ends the mode and takes the band off the map but, unlike DropSelection, leaves the corner values
// as they are.
void CKivView::EndSelectionTracking()
{
    if (!m_bSelectionMode)
        return;
    SetTrackingMode(FALSE);
    EndTracking();
    GetDocument()->m_map.Invalidate();
}

void CKivView::OnCenterHere()
{
    if (!GetDocument()->m_map.GetAreaCode().IsEmpty())
        CenterOn(m_contextPos);
}

void CKivView::OnMoveSubWindowHere()
{
    CMainFrame* frame = GetMainFrame();
    CKivMapEx& map = GetDocument()->m_map;
    if (!frame || map.GetAreaCode().IsEmpty() || !frame->m_wndSubWindow.GetSafeHwnd())
        return;
    CLatLong centre;
    if (!GetMapCentre(centre))
        return;
    // Sends the main map's centre, not the place of the right click. The view's address as lParam
    // marks the move as an ordinary one, not one made by GPS.
    if (CWnd::GetActiveWindow() == frame)
        frame->m_wndSubWindow.SendMessage(WM_KIV_SUBMAP_MOVE, reinterpret_cast<WPARAM>(&centre),
                                          reinterpret_cast<LPARAM>(this));
}

void CKivView::OnUpdateMoveSubWindowHere(CCmdUI* pCmdUI)
{
    const CMainFrame* frame = GetMainFrame();
    pCmdUI->Enable(frame && frame->m_wndSubWindow.GetSafeHwnd());
}

// Does more than test: on success it stores the point in m_mousePoint, which callers then hand to
// overlays and hit tests. On failure the old point stays and must not be used.
BOOL CKivView::HasMousePoint()
{
    LONG x = 0, y = 0;
    if (!GetDocument()->m_map.GetMousePoint(&x, &y))
        return FALSE;
    m_mousePoint = CPoint(x, y);
    return TRUE;
}

void CKivView::OnBookmarkHide()
{
    if (CBookmarkList* bookmarks = GetDocument()->GetBookmarks())
        bookmarks->HideShown();
}

void CKivView::OnUpdateBookmarkHide(CCmdUI* pCmdUI)
{
    const CBookmarkList* bookmarks = GetDocument()->GetBookmarks();
    pCmdUI->Enable(bookmarks && bookmarks->GetShownResult());
}
