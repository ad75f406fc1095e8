/*
 * Runs a second map control in a frame of its own and keeps it in step with the main map through
 * window messages in both directions. WindowProc takes the requests of the main side, such as
 * area, centre, outline, palette and modes. The control's events come back through the event sink,
 * and its paint event is where a new centre is noticed, noted for the main frame and, in linked
 * mode, sent to the active view. m_savedCentre and m_nLayerScale hold the last known state;
 * comparing them with the control tells a real move from a mere repaint. An area must have been
 * set before the map handlers act, which HasMap checks.
 */
#include "kivsubwindow.h"

#include "kivdoc.h"
#include "kivview.h"
#include "layermenu.h"
#include "mainframe.h"
#include "mapdrivers.h"
#include "menubuilder.h"

#include "foundation/arcmsec.h"
#include "platform/com/oleexception.h"
#include "platform/gdi/icon.h"
#include "platform/text/cp932.h"
#include "platform/win/cmdui.h"
#include "resources/vstrn98ocx/controldispids.h"

#include <QtWidgets/QMainWindow>

#include <iterator>

using platform::text::Cp932Literal;

namespace {

constexpr UINT kIconID = 128;
constexpr UINT kShowSubWindow = 32799;
// OnShowOutline and OnLinked pass these two ids on to the main frame as WM_COMMAND, so the numbers
// must mean the same there as in this window's own menu.
constexpr UINT kOutlineCommand = 32782;
constexpr UINT kLinkedCommand = 32784;
// The lowest layer scale the location map takes by itself.
constexpr LONG kDefaultLayerFloor = 2;

// Menu resource 173: the layers, then the two modes.
constexpr MenuLine kSubWindowMenu[] = {
    {0, 0, "地図階層(&L)"},
    {1, kSubWindowLayerFirst, "地図階層"},
    {0, 0, "表示(&V)"},
    {1, kLinkedCommand, "位置図と地図面を連動(&K)"},
    {1, kOutlineCommand, "位置図の枠(&F)"},
};

// Compares in the control's own unit, milliseconds of arc (3,600,000 to a degree), so that tiny
// differences in the floating-point degrees do not count as a move.
bool SamePlace(const CLatLong& a, const CLatLong& b)
{
    return DegreesToMsec(a.latitude) == DegreesToMsec(b.latitude) &&
           DegreesToMsec(a.longitude) == DegreesToMsec(b.longitude);
}

} // namespace

IMPLEMENT_DYNCREATE(CKivSubWindow, CFrameWnd)

BEGIN_EVENTSINK_MAP(CKivSubWindow, CFrameWnd)
    ON_EVENT(CKivSubWindow, kMapControlID, eventidPaint, OnMapPaint, VTS_NONE)
    ON_EVENT(CKivSubWindow, kMapControlID, eventidLayerChanged, OnMapLayerChanged, VTS_I4 VTS_I4)
    ON_EVENT(CKivSubWindow, kMapControlID, eventidPreMouseDown, OnMapPreMouseDown, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
    ON_EVENT(CKivSubWindow, kMapControlID, DISPID_MOUSEDOWN, OnMapMouseDown, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
    ON_EVENT(CKivSubWindow, kMapControlID, DISPID_MOUSEUP, OnMapMouseUp, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
    ON_EVENT(CKivSubWindow, kMapControlID, DISPID_MOUSEMOVE, OnMapMouseMove, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
END_EVENTSINK_MAP()

BEGIN_COMMAND_MAP(CKivSubWindow, CFrameWnd)
    ON_COMMAND(kLinkedCommand, OnLinked)
    ON_UPDATE_COMMAND_UI(kLinkedCommand, OnUpdateLinked)
    ON_COMMAND(kOutlineCommand, OnShowOutline)
    ON_UPDATE_COMMAND_UI(kOutlineCommand, OnUpdateShowOutline)
    ON_COMMAND_RANGE(kSubWindowLayerFirst, kSubWindowLayerLast, OnLayer)
    ON_UPDATE_COMMAND_UI_RANGE(kSubWindowLayerFirst, kSubWindowLayerLast, OnUpdateLayer)
END_COMMAND_MAP()

CKivSubWindow::CKivSubWindow() = default;

CKivSubWindow::~CKivSubWindow() = default;

CMainFrame* CKivSubWindow::MainFrame() { return GetMainFrame(); }

// Null when there is no main frame, no active document or one of another class; callers have to
// test it.
CKivDoc* CKivSubWindow::MainDocument()
{
    CMainFrame* frame = MainFrame();
    return frame ? dynamic_cast<CKivDoc*>(frame->GetActiveDocument()) : nullptr;
}

// 0 stands for no main map. It is lower than any positive scale, so a comparison alone cannot tell
// "no main map" from "finer main map"; OnMainOutline tests the document as well.
LONG CKivSubWindow::MainLayerScale() const
{
    CKivDoc* doc = MainDocument();
    return doc && doc->m_map.GetSafeHwnd() ? doc->m_map.GetLayerScale() : 0;
}

// The window test is needed besides the two flags: OnDestroy removes the control's window but
// leaves both flags set until the next OnCreate.
BOOL CKivSubWindow::HasMap() const { return m_bControlCreated && m_bAreaSet && m_map.GetSafeHwnd(); }

// Pointers in wParam are read while the message is handled, so a sender that passes the address of
// a local variable must use SendMessage and not post.
LRESULT CKivSubWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        // The control covers the client area.
        return FALSE;
    case WM_KIV_SUBWINDOW_NOTHING:
        return 0;
    case WM_KIV_SUBWINDOW_AREA:
        OnCreateMap(reinterpret_cast<const char*>(wParam));
        return 0;
    case WM_KIV_SUBMAP_MOVE:
        OnMoveMap(reinterpret_cast<const CLatLong*>(wParam), lParam);
        return 0;
    case WM_KIV_SUBMAP_OUTLINE:
        OnMainOutline(reinterpret_cast<const CDblRect*>(wParam));
        return 0;
    case WM_KIV_SUBWINDOW_PALETTE:
        OnPalette(static_cast<SHORT>(wParam));
        return 0;
    // Takes the mode as told without reporting it. The menu's path, OnLinked, is the one that
    // sends the command to the main frame, so the two do not answer each other.
    case WM_KIV_SUBWINDOW_LINKED:
        m_bLinked = static_cast<BOOL>(wParam);
        UpdateTitle();
        return 0;
    case WM_KIV_SUBWINDOW_SHOWOUTLINE:
        m_bShowOutline = static_cast<BOOL>(wParam);
        SetOutline();
        // OnMapPaint draws the outline over the control's picture, so the control has to repaint
        // for the change to show; UpdateWindow makes that happen before the message returns.
        if (m_map.GetSafeHwnd()) {
            m_map.Invalidate(FALSE);
            m_map.UpdateWindow();
        }
        return 0;
    default:
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
}

// ---------------------------------------------------------------------------
// The window

int CKivSubWindow::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The object may have had a window, and its control, before.
    m_bControlCreated = FALSE;
    // Makes the next WM_KIV_SUBWINDOW_AREA set the area again, even when its code is the one shown
    // before; the new control has none yet.
    m_bAreaSet = FALSE;
    m_bGpsMove = FALSE;
    m_bDragging = FALSE;
    m_strAreaCode.Empty();
    // With no stored title, the first UpdateTitle sets the text of the new window even if the
    // title is the same as last time.
    m_strTitle.Empty();
    if (const CMainFrame* frame = MainFrame()) {
        m_bLinked = frame->m_bSubWindowLinked;
        m_bShowOutline = frame->m_bSubWindowFrame;
    }
    if (const HICON icon = LoadIcon(kIconID)) {
        SetIcon(icon, TRUE);
        DestroyIcon(icon);
    }
    // Built only while m_menu has no handle, so a menu still held from an earlier window is not
    // built twice. If building fails, -1 makes the creation of the window fail too.
    if (!m_menu.GetSafeHmenu() && !BuildMenu(m_menu, kSubWindowMenu))
        return -1;
    SetMenu(&m_menu);
    return 0;
}

void CKivSubWindow::AddChildWidget(CWnd* pChild, UINT nID)
{
    // The cast needs this frame's widget to be a QMainWindow, which takes ownership of its central
    // widget. Children with other ids go the usual way.
    if (nID == kMapControlID)
        static_cast<QMainWindow*>(GetWidget())->setCentralWidget(pChild->GetWidget());
    else
        CFrameWnd::AddChildWidget(pChild, nID);
}

void CKivSubWindow::OnDestroy()
{
    // The drag frame was given a pointer to m_map, so it goes before the control's window does.
    m_pDragFrame.reset();
    m_map.DestroyWindow();
    CFrameWnd::OnDestroy();
}

// The control is the frame's central widget: Qt keeps it filling the
// client area below the menu bar, which is what moving it to (0, 0, cx, cy)
// did where the menu bar lay outside the client area.
void CKivSubWindow::OnSize(UINT nType, int cx, int cy) { CFrameWnd::OnSize(nType, cx, cy); }

void CKivSubWindow::OnSetFocus(CWnd* pOldWnd)
{
    CFrameWnd::OnSetFocus(pOldWnd);
    // Passes the keyboard focus on to the map as soon as there is one.
    if (m_map.GetSafeHwnd())
        m_map.SetFocus();
}

void CKivSubWindow::OnClose()
{
    // SendMessage returns after the main frame has handled the command, so IsClosing is true for
    // just that time and the frame can tell a close from an ordinary use of the command.
    if (CMainFrame* frame = MainFrame()) {
        m_bClosing = TRUE;
        frame->SendMessage(WM_COMMAND, kShowSubWindow);
        m_bClosing = FALSE;
    }
    CFrameWnd::OnClose();
}

// The main frame holds the window object.
void CKivSubWindow::PostNcDestroy() {}

// ---------------------------------------------------------------------------
// Messages

void CKivSubWindow::OnCreateMap(const char* lpszAreaCode)
{
    // The control is made on the first area message, not with the window. If that fails the flag
    // stays FALSE and the next message tries again.
    if (!m_bControlCreated) {
        m_bControlCreated = m_map.CreateMapControl(this);
        if (m_bControlCreated)
            m_map.ShowWindow(SW_SHOW);
    }
    // An empty or null code still makes the control but shows nothing. The code already shown is
    // ignored, so sending it again does not reset the layer or the centre.
    if (!m_bControlCreated || !lpszAreaCode || !*lpszAreaCode || (m_bAreaSet && m_strAreaCode == lpszAreaCode))
        return;
    try {
        m_map.SetAreaCode(lpszAreaCode);
        m_map.ShowWindow(SW_SHOW);
        m_map.SetPaletteID(m_nPaletteID);
        // Set after the area and palette calls, either of which may throw: if the first area
        // fails, HasMap stays false and NoteForFrame leaves the main frame's values alone.
        m_bAreaSet = TRUE;
        LONG scale = 0;
        if (m_strAreaCode != lpszAreaCode) {
            // The first area too: left to itself the control would show
            // the main map's layer, and no outline.
            scale = DefaultLayerScale();
            m_strAreaCode = lpszAreaCode;
            m_savedCentre = CLatLong();
        }
        if (scale != 0)
            m_map.SetLayerScale(scale);
        // Read back from the control, because scale is 0 when no layer was chosen and the control
        // then keeps its own.
        m_nLayerScale = m_map.GetLayerScale();
        if (m_savedCentre.latitude != 0.0 && m_savedCentre.longitude != 0.0)
            m_map.MoveTo(DegreesToMsec(m_savedCentre.latitude), DegreesToMsec(m_savedCentre.longitude), lmNoChange,
                         m_map.GetLayerScale());
        else
            ClientCentre(m_savedCentre);
    } catch (const COleDispatchException&) {
    }
    // Done after a failure too, so that menu and title match what the control really holds. The
    // menu comes first: RebuildLayerMenu also renews m_strLayerTitle, which UpdateTitle puts in
    // the title.
    RebuildLayerMenu();
    UpdateTitle();
    NoteForFrame();
}

// The widest layer, whatever order the book lists its layers in: books
// that list the widest layer last and those that list it first (the sample
// atlas) both get a location map wider than the main map.
LONG CKivSubWindow::DefaultLayerScale() const
{
    LONG widest = 0;
    try {
        const CLayerCollect layers(m_map.GetLayerCollect());
        // Without a dispatch pointer i starts at -1 and the loop does not run. Scales 1, 4 and 2
        // give 4; a book whose one layer has scale 1 gives 0, which OnCreateMap takes as "leave
        // the layer alone". A failure part way keeps the widest found so far.
        for (LONG i = layers.m_lpDispatch ? layers.GetCount() - 1 : -1; i >= 0; --i)
            if (const LONG scale = CDispLayer(layers.GetItem(i)).GetLayerScale();
                scale >= kDefaultLayerFloor && scale > widest)
                widest = scale;
    } catch (const COleDispatchException&) {
    }
    return widest;
}

// The GPS flag is set even when there is nothing to move, and it lasts until the next move
// message: PublishCentre reads it in the paint that follows, so that a move made by GPS tracking
// is not sent back to the main map.
void CKivSubWindow::OnMoveMap(const CLatLong* pPosition, LPARAM lParam)
{
    // The main view sends no window when GPS tracking drives the move.
    m_bGpsMove = lParam == 0;
    if (!pPosition || !HasMap())
        return;
    try {
        m_map.MoveTo(DegreesToMsec(pPosition->latitude), DegreesToMsec(pPosition->longitude), lmNoChange, 0);
    } catch (const COleDispatchException&) {
    }
}

void CKivSubWindow::OnMainOutline(const CDblRect* pOutline)
{
    if (!pOutline || !HasMap())
        return;
    // Cleared first, so that a failed conversion or a main map that is not finer leaves an empty
    // outline, which SetOutline does not draw.
    m_mainOutline = CDblRect();
    m_corner1 = m_corner2 = CLatLong();
    // The metres are the main map's: each layer measures from its own
    // origin, so the main map turns them into positions.
    CKivDoc* doc = MainDocument();
    try {
        LONG latitude1 = 0, longitude1 = 0, latitude2 = 0, longitude2 = 0;
        // Scale 1 on the main map and 4 here gives an outline; 4 and 4 gives none. The stored
        // values change only after both corners have been converted, so there is never one new
        // corner beside an old one.
        if (doc && MainLayerScale() < m_nLayerScale &&
            doc->m_map.MeterToLatLong(pOutline->left, pOutline->top, &latitude1, &longitude1) &&
            doc->m_map.MeterToLatLong(pOutline->right, pOutline->bottom, &latitude2, &longitude2)) {
            m_mainOutline = *pOutline;
            m_corner1 = MsecToLatLong(latitude1, longitude1);
            m_corner2 = MsecToLatLong(latitude2, longitude2);
        }
    } catch (const COleDispatchException&) {
    }
    SetOutline();
    // Dragging moves the main map, whose new outline comes back here. The values are stored, but
    // the repaint waits for EndDrag; meanwhile the drag frame shows the position.
    if (!m_bDragging) {
        m_map.Invalidate(FALSE);
        m_map.UpdateWindow();
    }
}

void CKivSubWindow::SetOutline()
{
    // No extent in one direction is enough to be empty. Handlers that want no outline store a
    // default CDblRect and call this method.
    const bool empty = m_mainOutline.left == m_mainOutline.right || m_mainOutline.top == m_mainOutline.bottom;
    // An empty outline is not drawn at all (not as a dot at 0, 0).
    if (empty || !m_map.GetSafeHwnd())
        m_outline.Set(&m_map, CLatLong(), CSize(0, 0), FALSE);
    else
        m_outline.Set(&m_map, m_corner1, m_corner2, m_bShowOutline);
}

void CKivSubWindow::OnPalette(SHORT nPaletteID)
{
    // A palette that comes before an area is set is not remembered, so the sender has to set the
    // area first.
    if (!HasMap() || nPaletteID == m_nPaletteID)
        return;
    // Kept as well as applied, because OnCreateMap gives the stored palette to the next area.
    m_nPaletteID = nPaletteID;
    try {
        m_map.SetPaletteID(nPaletteID);
    } catch (const COleDispatchException&) {
    }
}

// ---------------------------------------------------------------------------
// Commands

void CKivSubWindow::OnLinked()
{
    // The local flag and title change before the command is sent, so the main frame finds this
    // window already in the new mode when it handles it.
    m_bLinked = !m_bLinked;
    UpdateTitle();
    if (CMainFrame* frame = MainFrame())
        frame->SendMessage(WM_COMMAND, kLinkedCommand);
}

void CKivSubWindow::OnUpdateLinked(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bLinked); }

// Flips the flag and passes the command on without redrawing; the outline is set again when
// WM_KIV_SUBWINDOW_SHOWOUTLINE arrives.
void CKivSubWindow::OnShowOutline()
{
    m_bShowOutline = !m_bShowOutline;
    if (CMainFrame* frame = MainFrame())
        frame->SendMessage(WM_COMMAND, kOutlineCommand);
}

void CKivSubWindow::OnUpdateShowOutline(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bShowOutline); }

void CKivSubWindow::OnLayer(UINT nID)
{
    if (!HasMap())
        return;
    try {
        const CLayerCollect layers(m_map.GetLayerCollect());
        const LONG index = static_cast<LONG>(nID - kSubWindowLayerFirst);
        // The command range has room for 20 layers whatever the book has, so the index is checked:
        // item 40962 is layer 2 and needs at least three layers.
        if (!layers.m_lpDispatch || index >= layers.GetCount())
            return;
        const CDispLayer layer(layers.GetItem(index));
        m_strLayerTitle = layer.GetTitle();
        // Stored before the control is told, so CheckLayer finds no difference at the next paint
        // and does not record a place for a layer chosen from the menu.
        m_nLayerScale = layer.GetLayerScale();
        m_map.SetLayerScale(m_nLayerScale);
    } catch (const COleDispatchException&) {
    }
    UpdateTitle();
    NoteForFrame();
}

void CKivSubWindow::OnUpdateLayer(CCmdUI* pCmdUI)
{
    // These defaults hold when there is no map, when the item's index is past the last layer, or
    // when the control fails: the item is then grey and unchecked.
    BOOL enabled = FALSE;
    BOOL checked = FALSE;
    if (HasMap()) {
        try {
            const CLayerCollect layers(m_map.GetLayerCollect());
            const LONG index = static_cast<LONG>(pCmdUI->m_nID - kSubWindowLayerFirst);
            if (layers.m_lpDispatch && index < layers.GetCount()) {
                const CDispLayer layer(layers.GetItem(index));
                enabled = layer.GetEnabled();
                // Compares with the control's present scale, not with m_nLayerScale, so the check
                // mark is right even before a layer change has been noted.
                checked = layer.GetLayerScale() == m_map.GetLayerScale();
            }
        } catch (const COleDispatchException&) {
        }
    }
    pCmdUI->Enable(enabled);
    pCmdUI->SetCheck(checked);
}

// ---------------------------------------------------------------------------
// Menu and title

CString CKivSubWindow::LayerTitle(LONG nScale) const
{
    // The first layer with this scale wins if two share it. No match, or a failure of the control,
    // gives an empty title.
    try {
        const CLayerCollect layers(m_map.GetLayerCollect());
        for (LONG i = 0; layers.m_lpDispatch && i < layers.GetCount(); ++i)
            if (const CDispLayer layer(layers.GetItem(i)); layer.GetLayerScale() == nScale)
                return layer.GetTitle();
    } catch (const COleDispatchException&) {
    }
    return CString();
}

void CKivSubWindow::RebuildLayerMenu()
{
    int pos = 0;
    // The layer popup is found by the id of its first layer item, which the placeholder in
    // kSubWindowMenu supplies at the start. If no popup holds that id, the items stay as they are.
    if (CMenu* popup = FindSubMenuByCommand(&m_menu, kSubWindowLayerFirst, pos)) {
        FillLayerMenu(m_map, popup, pos, kSubWindowLayerFirst);
        DrawMenuBar();
    }
    m_strLayerTitle = LayerTitle(m_nLayerScale);
}

void CKivSubWindow::UpdateTitle()
{
    CString title(Cp932Literal("位置図").c_str());
    if (m_bLinked)
        title += Cp932Literal(" [連動ﾓｰﾄﾞ] ").c_str();
    title += "<";
    title += m_strLayerTitle;
    title += ">";
    // Each paint of the map comes through here, so the window text is set only when it differs. In
    // linked mode it reads 位置図 [連動ﾓｰﾄﾞ] <layer title>.
    if (title == m_strTitle)
        return;
    m_strTitle = title;
    SetWindowText(title);
}

// ---------------------------------------------------------------------------
// Events of the control

BOOL CKivSubWindow::ClientCentre(CLatLong& centre) const
{
    // On failure centre keeps its old value. OnCreateMap and OnMapLayerChanged rely on that when
    // they pass m_savedCentre itself.
    CRect client;
    m_map.GetClientRect(&client);
    LONG latitude = 0, longitude = 0;
    if (!m_map.GetLatLongPoint(client.CenterPoint().x, client.CenterPoint().y, &latitude, &longitude))
        return FALSE;
    centre = MsecToLatLong(latitude, longitude);
    return TRUE;
}

void CKivSubWindow::NoteForFrame() const
{
    // Until an area is set, the scale and centre here mean nothing and must not replace those the
    // main frame holds.
    if (CMainFrame* frame = MainFrame(); frame && m_bAreaSet) {
        frame->m_nSubWindowScale = m_nLayerScale;
        frame->m_subWindowCenter = m_savedCentre;
    }
}

void CKivSubWindow::OnMapPaint()
{
    if (!HasMap())
        return;
    try {
        CLatLong centre;
        // A repaint at the same place stops at this test. Otherwise the control's many paints
        // would each be taken for a scroll and sent on.
        if (ClientCentre(centre) && !SamePlace(centre, m_savedCentre)) {
            PublishCentre(centre);
            // Must follow PublishCentre, which reads the flag: after the main frame has cleared
            // it, the first new centre is recorded without being sent, and the next one is sent.
            m_bPublish = TRUE;
            CheckLayer();
        }
    } catch (const COleDispatchException&) {
    }
    // Drawn at each paint, after the control's own picture, and also when the centre could not be
    // read.
    if (CDC* pDC = m_map.GetDC()) {
        m_outline.Draw(pDC);
        m_map.ReleaseDC(pDC);
    }
    UpdateTitle();
}

void CKivSubWindow::PublishCentre(const CLatLong& centre)
{
    const CMainFrame* frame = MainFrame();
    CView* view = frame ? frame->GetActiveView() : nullptr;
    // While another window is active the change came from elsewhere, usually the main map, and
    // sending it back would let the two maps drive each other.
    if (m_bPublish && view && GetActiveWindow() == this && !m_bGpsMove && m_bLinked)
        view->SendMessage(WM_KIV_SUBMAP_MOVE, reinterpret_cast<WPARAM>(&centre), reinterpret_cast<LPARAM>(this));
    // Recorded whether or not it was sent, so that the next paint at this place finds no change.
    m_savedCentre = centre;
    NoteForFrame();
}

// Catches a layer that changed along with the centre. In linked mode the main map follows this
// one, so its place is recorded as well.
void CKivSubWindow::CheckLayer()
{
    const LONG scale = m_map.GetLayerScale();
    if (scale == m_nLayerScale)
        return;
    m_nLayerScale = scale;
    m_strLayerTitle = LayerTitle(scale);
    NoteForFrame();
    if (CKivDoc* doc = MainDocument(); doc && m_bLinked)
        doc->RecordMapCenter();
}

// Stores the new scale at once, so CheckLayer has nothing left to do at the next paint. When this
// layer is no wider than the main map's, the outline is cleared; going back to a wider layer does
// not restore it, the next WM_KIV_SUBMAP_OUTLINE does.
void CKivSubWindow::OnMapLayerChanged(LONG, LONG nNew)
{
    m_nLayerScale = nNew;
    try {
        if (m_savedCentre.latitude == 0.0 && m_savedCentre.longitude == 0.0)
            ClientCentre(m_savedCentre);
        if (MainLayerScale() >= m_nLayerScale) {
            m_mainOutline = CDblRect();
            m_corner1 = m_corner2 = CLatLong();
        }
    } catch (const COleDispatchException&) {
    }
    SetOutline();
    NoteForFrame();
}

void CKivSubWindow::OnMapPreMouseDown(SHORT, SHORT, LONG, LONG)
{
    if (!HasMap())
        return;
    try {
        LONG latitude = 0, longitude = 0;
        if (!m_map.GetMouseLatLong(&latitude, &longitude))
            return;
        const CLatLong click = MsecToLatLong(latitude, longitude);
        m_bDragging = FALSE;
        const CSize size = m_outline.GetSize();
        // An outline can be taken hold of only while it is shown, has an extent and the maps are
        // not linked; in linked mode scrolling this map already moves the main one. MoveCenterTo
        // then decides whether the click starts a drag.
        if (m_bShowOutline && !m_bLinked && size.cx > 0 && size.cy > 0)
            m_bDragging = m_outline.MoveCenterTo(click);
        if (m_bDragging) {
            // The offset from the mouse to the outline's centre, which the
            // drag keeps.
            double clickX = 0, clickY = 0, centreX = 0, centreY = 0;
            LONG centreLatitude = 0, centreLongitude = 0;
            LatLongToMsec(m_outline.GetCenter(), &centreLatitude, &centreLongitude);
            m_map.LatLongToMeter(latitude, longitude, &clickX, &clickY);
            m_map.LatLongToMeter(centreLatitude, centreLongitude, &centreX, &centreY);
            // With the centre at x = 1030 and the click at 1000 the offset is 30; a mouse at 1500
            // later puts the centre at 1530, so the outline does not jump to the mouse.
            m_dragOffsetX = centreX - clickX;
            m_dragOffsetY = centreY - clickY;
            m_pDragFrame = std::make_unique<CLocatorDragFrame>(&m_map, m_outline.GetCenter(), size, m_bShowOutline,
                                                               m_outline.GetCenter());
            // With mouse scrolling on, the same drag would also move the map under the outline.
            // EndDrag turns it on again.
            m_map.SetMouseScroll(FALSE);
        } else if (!m_map.GetMouseScroll()) {
            m_map.SetMouseScroll(TRUE);
        }
    } catch (const COleDispatchException&) {
    }
}

void CKivSubWindow::OnMapMouseDown(SHORT, SHORT, LONG, LONG) {}

void CKivSubWindow::OnMapMouseMove(SHORT, SHORT, LONG, LONG)
{
    if (!m_bDragging || !m_pDragFrame || !HasMap())
        return;
    try {
        double x = 0, y = 0;
        if (!m_map.GetMouseMeter(&x, &y))
            return;
        x += m_dragOffsetX;
        y += m_dragOffsetY;
        LONG latitude = 0, longitude = 0;
        // A point outside the map's data leaves the outline where it was.
        if (!m_map.IncludeMeterPoint(x, y) || !m_map.MeterToLatLong(x, y, &latitude, &longitude))
            return;
        const CLatLong position = MsecToLatLong(latitude, longitude);
        if (CDC* pDC = m_map.GetDC()) {
            // This Draw has to come before SetEndPoint, since it works on the old position; the
            // second one works on the new.
            m_pDragFrame->Draw(pDC);
            m_pDragFrame->SetEndPoint(position);
            m_pDragFrame->Draw(pDC);
            m_map.ReleaseDC(pDC);
        }
        const CMainFrame* frame = MainFrame();
        // The same message number carries different data each way: a position (CLatLong) to the
        // view, but a rectangle in metres (CDblRect) to this window.
        if (CView* view = frame ? frame->GetActiveView() : nullptr)
            view->SendMessage(WM_KIV_SUBMAP_OUTLINE, reinterpret_cast<WPARAM>(&position),
                              reinterpret_cast<LPARAM>(this));
    } catch (const COleDispatchException&) {
    }
}

// Runs for any button, with or without a drag. The main map's place is recorded here, once, and
// not at each step of the drag.
void CKivSubWindow::OnMapMouseUp(SHORT, SHORT, LONG, LONG)
{
    CKivDoc* doc = MainDocument();
    if (doc)
        doc->RecordMapCenter();
    EndDrag();
    if (doc && doc->m_map.GetSafeHwnd())
        doc->m_map.Invalidate(TRUE);
}

// Also fit to call when nothing was dragged: it then does no more than turn mouse scrolling back
// on. After a drag it repaints, which shows the outline that OnMainOutline stored meanwhile.
void CKivSubWindow::EndDrag()
{
    m_bDragging = FALSE;
    if (m_pDragFrame) {
        m_pDragFrame.reset();
        m_map.Invalidate(FALSE);
        m_map.UpdateWindow();
    }
    try {
        if (m_map.GetSafeHwnd() && !m_map.GetMouseScroll())
            m_map.SetMouseScroll(TRUE);
    } catch (const COleDispatchException&) {
    }
}
