/*
 * Puts the map engine and its view behind an ActiveX control. The constructor makes the engine and
 * OnCreate the view, so m_pView is null until there is a window and the drawing and property code
 * tests it before use. The setters here store the value, hand it to the engine or the view, ask
 * for a repaint and mark the control modified. Loading writes the fields directly, and
 * TakeLoadedProperties then brings engine and view into line. The module's reload message ends in
 * FireAreaChanged.
 */
#include "kivmapctrl.h"

#include "kivcontrolmodule.h"
#include "kivmapengine.h"
#include "kivmapview.h"
#include "mapscroller.h"

#include "controlcore/areaeditions.h"
#include "controlcore/moduleregistration.h"

#include "foundation/kivpage.h"

#include "platform/com/propertypage.h"
#include "resources/vstrn98ocx/controldispids.h"
#include "resources/vstrn98ocx/controlguids.h"

#include <optional>

namespace control98 {

namespace {

constexpr UINT IDS_KIVMAP = 1;    // "Vistrano98 MapControl"
constexpr UINT IDB_KIVMAP = 1;    // its tool-box bitmap
// MAKELONG takes the low word first: minor 0 and major 1 give 0x00010000, version 1.0 of the saved
// properties.
constexpr DWORD kVersion = MAKELONG(0, 1);

} // namespace

IMPLEMENT_OLECREATE_EX(CKivMapCtrl, "VSTRNMAP.VstrnMap.1", CLSID_VstrnMap)

BOOL CKivMapCtrl::CKivMapCtrlFactory::UpdateRegistry(BOOL bRegister)
{
    return UpdateControlRegistry(m_clsid, m_strProgID, IDS_KIVMAP, IDB_KIVMAP, LIBID_Vistrano98ControlLib, 1, 0,
                                 bRegister);
}

// The dispatcher builds each call from the VTS list, so list and method signature must change
// together: MoveTo's four VTS_I4 stand for four LONG arguments, and GetMousePoint's two VTS_PI4
// for pointers to LONG. Hosts bind by name or by dispatch id, so both are part of the control's
// public face. SetNotSupported as the setter makes a property read-only.
BEGIN_DISPATCH_MAP(CKivMapCtrl, DIID__DVstrnMap)
    DISP_PROPERTY_EX_ID(CKivMapCtrl, "AreaCode", dispidAreaCode, GetAreaCode, SetAreaCode, VT_BSTR)
    DISP_PROPERTY_EX_ID(CKivMapCtrl, "AreaCollect", dispidAreaCollect, GetAreaCollect, SetNotSupported, VT_DISPATCH)
    DISP_PROPERTY_EX_ID(CKivMapCtrl, "LayerCollect", dispidLayerCollect, GetLayerCollect, SetNotSupported,
                        VT_DISPATCH)
    DISP_PROPERTY_EX_ID(CKivMapCtrl, "LayerScale", dispidLayerScale, GetLayerScale, SetLayerScale, VT_I4)
    DISP_PROPERTY_EX_ID(CKivMapCtrl, "ScrollBar", dispidScrollBar, GetScrollBarProperty, SetScrollBar, VT_BOOL)
    DISP_PROPERTY_EX_ID(CKivMapCtrl, "MouseScroll", dispidMouseScroll, GetMouseScroll, SetMouseScroll, VT_BOOL)
    DISP_PROPERTY_EX_ID(CKivMapCtrl, "ContextMenu", dispidContextMenu, GetContextMenu, SetNotSupported, VT_DISPATCH)
    DISP_PROPERTY_EX_ID(CKivMapCtrl, "IsScrolling", dispidIsScrolling, GetIsScrolling, SetNotSupported, VT_BOOL)
    DISP_PROPERTY_EX_ID(CKivMapCtrl, "VisibleText", dispidVisibleText, GetVisibleText, SetVisibleText, VT_BOOL)
    DISP_PROPERTY_EX_ID(CKivMapCtrl, "VisiblePolyline", dispidVisiblePolyline, GetVisiblePolyline,
                        SetVisiblePolyline, VT_BOOL)
    DISP_PROPERTY_EX_ID(CKivMapCtrl, "VisiblePolygon", dispidVisiblePolygon, GetVisiblePolygon, SetVisiblePolygon,
                        VT_BOOL)
    DISP_PROPERTY_EX_ID(CKivMapCtrl, "LineWidth", dispidLineWidth, GetLineWidth, SetLineWidth, VT_I2)
    DISP_PROPERTY_EX_ID(CKivMapCtrl, "FillStyle", dispidFillStyle, GetFillStyle, SetFillStyle, VT_I2)
    DISP_PROPERTY_EX_ID(CKivMapCtrl, "LineColor", dispidLineColor, GetLineColor, SetLineColor, VT_I4)
    DISP_PROPERTY_EX_ID(CKivMapCtrl, "FillColor", dispidFillColor, GetFillColor, SetFillColor, VT_I4)
    DISP_PROPERTY_EX_ID(CKivMapCtrl, "HatchColor", dispidHatchColor, GetHatchColor, SetHatchColor, VT_I4)
    DISP_PROPERTY_EX_ID(CKivMapCtrl, "PaletteCollect", dispidPaletteCollect, GetPaletteCollect, SetNotSupported,
                        VT_DISPATCH)
    DISP_PROPERTY_EX_ID(CKivMapCtrl, "PaletteID", dispidPaletteID, GetPaletteID, SetPaletteID, VT_I2)
    DISP_PROPERTY_EX_ID(CKivMapCtrl, "BitmapMagnify", dispidBitmapMagnify, GetBitmapMagnify, SetBitmapMagnify, VT_R8)
    DISP_PROPERTY_EX_ID(CKivMapCtrl, "UserAreaCollect", dispidUserAreaCollect, GetUserAreaCollect, SetNotSupported,
                        VT_DISPATCH)
    DISP_PROPERTY_EX_ID(CKivMapCtrl, "PageTitle", dispidPageTitle, GetPageTitle, SetNotSupported, VT_BSTR)
    DISP_PROPERTY_EX_ID(CKivMapCtrl, "DetailedArea", dispidDetailedArea, GetDetailedArea, SetDetailedArea, VT_BOOL)
    DISP_FUNCTION_ID(CKivMapCtrl, "MoveTo", dispidMoveTo, MoveTo, VT_BOOL, VTS_I4 VTS_I4 VTS_I4 VTS_I4)
    DISP_FUNCTION_ID(CKivMapCtrl, "AddText", dispidAddText, AddText, VT_I4, VTS_I4 VTS_I4 VTS_BSTR)
    DISP_FUNCTION_ID(CKivMapCtrl, "DeleteText", dispidDeleteText, DeleteText, VT_BOOL, VTS_I4)
    DISP_FUNCTION_ID(CKivMapCtrl, "GetMouseLatLong", dispidGetMouseLatLong, GetMouseLatLong, VT_BOOL,
                     VTS_PI4 VTS_PI4)
    DISP_FUNCTION_ID(CKivMapCtrl, "Zoom", dispidZoom, Zoom, VT_BOOL, VTS_NONE)
    DISP_FUNCTION_ID(CKivMapCtrl, "Wide", dispidWide, Wide, VT_BOOL, VTS_NONE)
    DISP_FUNCTION_ID(CKivMapCtrl, "GetMousePoint", dispidGetMousePoint, GetMousePoint, VT_BOOL, VTS_PI4 VTS_PI4)
    DISP_FUNCTION_ID(CKivMapCtrl, "GetLogPoint", dispidGetLogPoint, GetLogPoint, VT_BOOL,
                     VTS_I4 VTS_I4 VTS_PI4 VTS_PI4)
    DISP_FUNCTION_ID(CKivMapCtrl, "GetLatLongPoint", dispidGetLatLongPoint, GetLatLongPoint, VT_BOOL,
                     VTS_I4 VTS_I4 VTS_PI4 VTS_PI4)
    DISP_FUNCTION_ID(CKivMapCtrl, "GetLogPointArray", dispidGetLogPointArray, GetLogPointArray, VT_I4,
                     VTS_VARIANT VTS_VARIANT VTS_I2 VTS_PVARIANT VTS_PVARIANT)
    DISP_FUNCTION_ID(CKivMapCtrl, "GetLatLongPointArray", dispidGetLatLongPointArray, GetLatLongPointArray, VT_I4,
                     VTS_VARIANT VTS_VARIANT VTS_I2 VTS_PVARIANT VTS_PVARIANT)
    DISP_FUNCTION_ID(CKivMapCtrl, "IsValidAreaCode", dispidIsValidAreaCode, IsValidAreaCode, VT_BOOL, VTS_BSTR)
    DISP_FUNCTION_ID(CKivMapCtrl, "AddPolyline", dispidAddPolyline, AddPolyline, VT_I4,
                     VTS_VARIANT VTS_VARIANT VTS_I2 VTS_VARIANT)
    DISP_FUNCTION_ID(CKivMapCtrl, "AddPolygon", dispidAddPolygon, AddPolygon, VT_I4,
                     VTS_VARIANT VTS_VARIANT VTS_I2 VTS_VARIANT)
    DISP_FUNCTION_ID(CKivMapCtrl, "DeletePolyline", dispidDeletePolyline, DeletePolyline, VT_BOOL, VTS_I4)
    DISP_FUNCTION_ID(CKivMapCtrl, "DeletePolygon", dispidDeletePolygon, DeletePolygon, VT_BOOL, VTS_I4)
    DISP_FUNCTION_ID(CKivMapCtrl, "LatLongToMeter", dispidLatLongToMeter, LatLongToMeter, VT_BOOL,
                     VTS_I4 VTS_I4 VTS_PR8 VTS_PR8)
    DISP_FUNCTION_ID(CKivMapCtrl, "MeterToLatLong", dispidMeterToLatLong, MeterToLatLong, VT_BOOL,
                     VTS_R8 VTS_R8 VTS_PI4 VTS_PI4)
    DISP_FUNCTION_ID(CKivMapCtrl, "GetDistance", dispidGetDistance, GetDistance, VT_R8, VTS_I4 VTS_I4 VTS_I4 VTS_I4)
    DISP_FUNCTION_ID(CKivMapCtrl, "GetAngle", dispidGetAngle, GetAngle, VT_R8, VTS_I4 VTS_I4 VTS_I4 VTS_I4)
    DISP_FUNCTION_ID(CKivMapCtrl, "GetMapImage", dispidGetMapImage, GetMapImage, VT_I4,
                     VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4)
    DISP_FUNCTION_ID(CKivMapCtrl, "AddTextEx", dispidAddTextEx, AddTextEx, VT_I4,
                     VTS_I4 VTS_I4 VTS_BSTR VTS_I2 VTS_BOOL VTS_I4 VTS_I4)
    DISP_FUNCTION_ID(CKivMapCtrl, "MeterToLog", dispidMeterToLog, MeterToLog, VT_BOOL, VTS_R8 VTS_R8 VTS_PI4 VTS_PI4)
    DISP_FUNCTION_ID(CKivMapCtrl, "LogToMeter", dispidLogToMeter, LogToMeter, VT_BOOL, VTS_I4 VTS_I4 VTS_PR8 VTS_PR8)
    DISP_FUNCTION_ID(CKivMapCtrl, "GetMouseMeter", dispidGetMouseMeter, GetMouseMeter, VT_BOOL, VTS_PR8 VTS_PR8)
    DISP_FUNCTION_ID(CKivMapCtrl, "IncludeMeterPoint", dispidIncludeMeterPoint, IncludeMeterPoint, VT_BOOL,
                     VTS_R8 VTS_R8)
    DISP_FUNCTION_ID(CKivMapCtrl, "GetLayerBlockScale", dispidGetLayerBlockScale, GetLayerBlockScale, VT_I4,
                     VTS_NONE)
    DISP_FUNCTION_ID(CKivMapCtrl, "GetMapImageWithLatLong", dispidGetMapImageWithLatLong, GetMapImageWithLatLong,
                     VT_I4, VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4)
    DISP_FUNCTION_ID(CKivMapCtrl, "AboutBox", DISPID_ABOUTBOX, AboutBox, VT_EMPTY, VTS_NONE)
    DISP_STOCKPROP_APPEARANCE()
    DISP_STOCKPROP_ENABLED()
    DISP_STOCKPROP_BORDERSTYLE()
    DISP_STOCKPROP_HWND()
END_DISPATCH_MAP()

// MapMoved is fired with a third argument, the layer-step flag, that the
// type information has never listed; hosts read all three.
BEGIN_EVENT_MAP(CKivMapCtrl, DIID__DVstrnMapEvents)
    EVENT_STOCK_MOUSEDOWN()
    EVENT_STOCK_MOUSEUP()
    EVENT_STOCK_MOUSEMOVE()
    EVENT_STOCK_DBLCLICK()
    EVENT_CUSTOM_ID("Paint", eventidPaint, VTS_NONE)
    EVENT_CUSTOM_ID("AreaChanged", eventidAreaChanged, VTS_BSTR VTS_BSTR)
    EVENT_CUSTOM_ID("LayerChanged", eventidLayerChanged, VTS_I4 VTS_I4)
    EVENT_CUSTOM_ID("PaletteChanged", eventidPaletteChanged, VTS_I2 VTS_I2)
    EVENT_CUSTOM_ID("PreMouseDown", eventidPreMouseDown, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
    EVENT_CUSTOM_ID("PageChanged", eventidPageChanged, VTS_BSTR VTS_BSTR VTS_BSTR VTS_BSTR)
    EVENT_CUSTOM_ID("PickText", eventidPickText, VTS_I4)
    EVENT_CUSTOM_ID("PickPolyline", eventidPickPolyline, VTS_I4)
    EVENT_CUSTOM_ID("PickPolygon", eventidPickPolygon, VTS_I4)
    EVENT_CUSTOM_ID("MapScroll", eventidMapScroll, VTS_R8 VTS_R8)
    EVENT_CUSTOM_ID("MapMoved", eventidMapMoved, VTS_I4 VTS_I4)
END_EVENT_MAP()

std::span<const CLSID> CKivMapCtrl::GetPropPageIDs() const
{
    // Static because the returned span only points at the array, which must outlive the call.
    static constexpr CLSID kPages[] = {CLSID_VstrnMapPropPage, CLSID_VstrnMapPropPageShape, CLSID_StockColorPage};
    return kPages;
}

// The base class receives its dispatch and event ids by position, so their order in the two lists
// must match what it expects. m_objects is built from m_pModule, so the class must declare
// m_pModule first, as members are initialised in declaration order. The book source can be taken
// before the shared data exists, because it looks the shelf up afresh at each request.
CKivMapCtrl::CKivMapCtrl()
    : CMapControlOf({dispidFillStyle, dispidLayerScale, dispidScrollBar, dispidMouseScroll, dispidAreaCode,
                     dispidPaletteID},
                    {eventidAreaChanged, eventidLayerChanged, eventidPaletteChanged, eventidPageChanged,
                     eventidMapScroll, eventidPreMouseDown}),
      m_pModule(GetControlModule()),
      m_objects(this, m_pModule->GetBookSource())
{
    // FALSE only says that the data had been built before, so the answer is ignored.
    m_pModule->InitSharedData();
    m_pEngine = std::make_unique<CKivMapEngine>(m_pModule->GetBookSource(), this);
    m_pModule->AddControlWindow(this);
}

// The order matters. Leaving the module's list first keeps BroadcastRedraw from reaching a dying
// control. The links are cut next, while the engine still exists, because hosts may go on holding
// automation objects after the control is gone. The view was given a raw pointer to the engine, so
// it must be deleted ahead of it.
CKivMapCtrl::~CKivMapCtrl()
{
    m_pModule->RemoveControlWindow(this);
    m_objects.CutLinks();
    m_pView.reset();
    m_pEngine.reset();
}

// ---------------------------------------------------------------------------
// What the engine and the view ask

BOOL CKivMapCtrl::IsUserModeEnabled()
{
    return AmbientUserMode() && GetEnabled();
}

void CKivMapCtrl::FireMapMoved(LONG latitude, LONG longitude, BOOL layerStep)
{
    // FireEvent reads the trailing arguments by this VTS list, so list and arguments must agree in
    // number and type.
    FireEvent(eventidMapMoved, VTS_I4 VTS_I4 VTS_BOOL, latitude, longitude, layerStep);
}

// ---------------------------------------------------------------------------
// Properties

void CKivMapCtrl::ShowNewArea()
{
    // Before OnCreate there is no view and nothing on screen to refresh. FALSE repaints without
    // erasing the background first.
    if (m_pView)
        Invalidate(FALSE);
}

IDispatch* CKivMapCtrl::GetContextMenu()
{
    CKivMenuObject* const menu = m_pEngine->GetContextMenuObject();
    // TRUE adds a reference for the host, which releases it when done; the engine keeps its own.
    return menu ? menu->GetIDispatch(TRUE) : nullptr;
}

// Shared by the three Visible setters: flag is the control's own field, set the engine's matching
// setter as a member pointer. Field and engine change together before the repaint is asked for, so
// the next drawing agrees with the property.
void CKivMapCtrl::ChangeVisibility(BOOL& flag, LONG visible, void (CKivMapEngine::*set)(BOOL), DISPID dispid)
{
    // Any nonzero value counts as on. Automation's true is -1, which becomes 1 here; compared raw
    // with a stored TRUE it would look like a change each time.
    const BOOL on = visible ? TRUE : FALSE;
    // An unchanged value ends here, with no repaint, no modified mark and no notice to the host.
    if (on == flag)
        return;
    flag = on;
    (m_pEngine.get()->*set)(on);
    if (m_pView)
        Invalidate(FALSE);
    SetModifiedFlag();
    BoundPropertyChanged(dispid);
}

void CKivMapCtrl::SetVisibleText(LONG visible)
{
    ChangeVisibility(m_bVisibleText, visible, &CKivMapEngine::SetVisibleText, dispidVisibleText);
}

void CKivMapCtrl::SetVisiblePolyline(LONG visible)
{
    ChangeVisibility(m_bVisiblePolyline, visible, &CKivMapEngine::SetVisiblePolyline, dispidVisiblePolyline);
}

void CKivMapCtrl::SetVisiblePolygon(LONG visible)
{
    ChangeVisibility(m_bVisiblePolygon, visible, &CKivMapEngine::SetVisiblePolygon, dispidVisiblePolygon);
}

void CKivMapCtrl::ShowNewPalette()
{
    if (m_pView)
        Invalidate(FALSE);
}

CString CKivMapCtrl::GetPageTitle() const
{
    const CKivPage* page = m_pEngine->GetCurrentPage();
    return page ? page->m_strTitle : CString();
}

// The view's copy hatches the detailed areas: another value is repainted at
// once, not left for whatever paints next.
void CKivMapCtrl::SetDetailedArea(LONG detailed)
{
    const BOOL on = detailed ? TRUE : FALSE;
    const bool changed = on != m_bDetailedArea;
    m_bDetailedArea = on;
    if (m_pView) {
        m_pView->SetDetailedArea(m_bDetailedArea);
        if (changed)
            Invalidate(FALSE);
    }
    // Reached for an equal value too, unlike in ChangeVisibility, so writing the same value still
    // marks the control modified.
    SetModifiedFlag();
}

// ---------------------------------------------------------------------------
// Persistence

void CKivMapCtrl::DoPropExchange(CPropExchange* pPX) { ExchangeMapProperties(pPX, kVersion); }

// Each PX_Bool call loads or saves according to pPX, so one list serves both directions. The names
// are the keys under which hosts store the values; a renamed one would no longer find its saved
// data and would fall back to the default TRUE.
void CKivMapCtrl::ExchangeVisibility(CPropExchange* pPX)
{
    PX_Bool(pPX, "VisibleText", m_bVisibleText, TRUE);
    PX_Bool(pPX, "VisiblePolyline", m_bVisiblePolyline, TRUE);
    PX_Bool(pPX, "VisiblePolygon", m_bVisiblePolygon, TRUE);
}

void CKivMapCtrl::TakeLoadedProperties()
{
    // Loading fills the fields without going through the setters, so the engine keeps its former
    // values until it is told here.
    m_pEngine->SetVisibleText(m_bVisibleText);
    m_pEngine->SetVisiblePolyline(m_bVisiblePolyline);
    m_pEngine->SetVisiblePolygon(m_bVisiblePolygon);
    // The view's copy follows, so that the drawing matches the property.
    if (m_pView)
        m_pView->SetDetailedArea(m_bDetailedArea);
}

// ---------------------------------------------------------------------------
// The window

void CKivMapCtrl::OnDraw(CDC* pDC, const CRect& rcBounds, const CRect& rcInvalid)
{
    // Without a view, as when a container asks for a picture before the window exists, only the
    // empty-area drawing appears and no Paint event is fired.
    if (!m_pView) {
        CKivMapView::DrawNoArea(pDC, &rcBounds);
        return;
    }
    m_pView->Draw(pDC, &rcBounds, &rcInvalid);
    // Fired after the map is drawn, so that whatever a host draws in its handler lies on top.
    FireEvent(eventidPaint, VTS_NONE);
}

LRESULT CKivMapCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Posted by the module's BroadcastRedraw. FireAreaChanged gets an empty string first and the
    // current code second, and the message ends here without reaching the base class.
    if (message == WM_KIV_RELOADAREA) {
        FireAreaChanged(CString(), GetAreaCode());
        return 0;
    }
    return CMapControlBase::WindowProc(message, wParam, lParam);
}

controlcore::CMapViewWindow* CKivMapCtrl::GetViewWindow() { return m_pView.get(); }

// The engine lives from constructor to destructor, so unlike the view it can be handed out as a
// reference.
controlcore::CMapEngineBase& CKivMapCtrl::GetMapEngine() const { return *m_pEngine; }

int CKivMapCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (COleControl::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_pView = std::make_unique<CKivMapView>(this, m_pEngine.get());
    // Properties may have been loaded before the window existed, when TakeLoadedProperties found
    // no view to tell.
    m_pView->SetDetailedArea(m_bDetailedArea);
    return 0;
}

} // namespace control98
