/*
 * Connects the map engine to an automation host: class registration, the table of names and ids a
 * host may call, the events it may receive, and the saved properties. Calls arrive through the
 * dispatch map, and members that need map data or drawing pass them on to m_pEngine. The engine
 * exists from the constructor to the destructor, while the view may be absent and is tested before
 * it is called. Loading fills the members without going through the setters, and
 * TakeLoadedProperties then brings the engine into line.
 */
#include "kivmapctrl.h"

#include "kivcontrolmodule.h"

#include "control/engine/kivmapengine.h"
#include "control/engine/kivmapview.h"
#include "control/engine/mapscroller.h"

#include "controlcore/areaeditions.h"
#include "controlcore/moduleregistration.h"

#include "foundation/kivpage.h"

#include "platform/com/propertypage.h"
#include "resources/vstrnct2ocx/controldispids.h"
#include "resources/vstrnct2ocx/controlguids.h"

#include <optional>

namespace vstrnct2 {

namespace {

constexpr UINT IDS_TYPENAME = 1;
// Shares the number 1 with the type name. Windows keys resources by type as well as id, so a
// bitmap and a string do not clash.
constexpr UINT IDB_TOOLBOX = 1;
// The version of the saved property set, minor number in the low word and major in the high word:
// MAKELONG(1, 1) is 0x00010001.
constexpr DWORD kVersion = MAKELONG(1, 1);
// The standard OLE id of this event, DISPID_READYSTATECHANGE. Hosts recognise it by its number, so
// it cannot be replaced by an id of the control's own.
constexpr DISPID kReadyStateChange = -609;
// READYSTATE_COMPLETE of the standard OLE enumeration, used both as the value kept in
// m_nReadyState and as the argument of the event.
constexpr LONG kReadyStateComplete = 4;

} // namespace

// Hosts create the control by this ProgID or class id, and saved documents refer to it by them, so
// changing either cuts off whatever already uses the control.
IMPLEMENT_OLECREATE_EX(CKivMapCtrl, "VstrnMap2.1", CLSID_VstrnMap2)

BOOL CKivMapCtrl::CKivMapCtrlFactory::UpdateRegistry(BOOL bRegister)
{
    // One call serves both directions: bRegister tells whether the entries are written or removed.
    // The class id and ProgID are the factory's own, so they follow IMPLEMENT_OLECREATE_EX without
    // being repeated.
    return UpdateControlRegistry(m_clsid, m_strProgID, IDS_TYPENAME, IDB_TOOLBOX, LIBID_VstrnMap2Lib, 1, 1, bRegister);
}

// Ids are given explicitly, so entries can be moved without changing what a compiled host has
// bound to; changing an id or an argument list does break such hosts. Several names lead to one
// member: VisiblePolyline, VisiblePolygon and VisibleFigure share a getter and a setter, and
// DeletePolyline, DeletePolygon and DeleteFigure all call DeleteFigure, so no difference between
// the kinds of figure reaches it. Properties with SetNotSupported are read-only to the host.
BEGIN_DISPATCH_MAP(CKivMapCtrl, DIID__DVstrnMap2)
    DISP_PROPERTY_EX_ID(CKivMapCtrl, "AreaCode", dispidAreaCode, GetAreaCode, SetAreaCode, VT_BSTR)
    DISP_PROPERTY_EX_ID(CKivMapCtrl, "AreaCollect", dispidAreaCollect, GetAreaCollect, SetNotSupported, VT_DISPATCH)
    DISP_PROPERTY_EX_ID(CKivMapCtrl, "LayerCollect", dispidLayerCollect, GetLayerCollect, SetNotSupported,
                        VT_DISPATCH)
    DISP_PROPERTY_EX_ID(CKivMapCtrl, "LayerScale", dispidLayerScale, GetLayerScale, SetLayerScale, VT_I4)
    DISP_PROPERTY_EX_ID(CKivMapCtrl, "ScrollBar", dispidScrollBar, GetScrollBarProperty, SetScrollBar, VT_BOOL)
    DISP_PROPERTY_EX_ID(CKivMapCtrl, "MouseScroll", dispidMouseScroll, GetMouseScroll, SetMouseScroll, VT_BOOL)
    DISP_PROPERTY_EX_ID(CKivMapCtrl, "ContextMenu", dispidContextMenu, GetContextMenu, SetNotSupported, VT_DISPATCH)
    DISP_PROPERTY_EX_ID(CKivMapCtrl, "IsScrolling", dispidIsScrolling, GetIsScrolling, SetNotSupported, VT_BOOL)
    DISP_PROPERTY_EX_ID(CKivMapCtrl, "VisibleText", dispidVisibleText, GetVisibleText, SetVisibleText, VT_I2)
    DISP_PROPERTY_EX_ID(CKivMapCtrl, "VisiblePolyline", dispidVisiblePolyline, GetVisibleFigure, SetVisibleFigure,
                        VT_BOOL)
    DISP_PROPERTY_EX_ID(CKivMapCtrl, "VisiblePolygon", dispidVisiblePolygon, GetVisibleFigure, SetVisibleFigure,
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
    DISP_PROPERTY_EX_ID(CKivMapCtrl, "DetailedArea", dispidDetailedArea, GetDetailedAreaProperty, SetDetailedArea,
                        VT_BOOL)
    DISP_PROPERTY_EX_ID(CKivMapCtrl, "IconCollect", dispidIconCollect, GetIconCollect, SetNotSupported, VT_DISPATCH)
    DISP_PROPERTY_EX_ID(CKivMapCtrl, "VisibleFigure", dispidVisibleFigure, GetVisibleFigure, SetVisibleFigure, VT_BOOL)
    DISP_PROPERTY_EX_ID(CKivMapCtrl, "SearchCollect", dispidSearchCollect, GetSearchCollect, SetNotSupported,
                        VT_DISPATCH)
    DISP_PROPERTY_EX_ID(CKivMapCtrl, "MPSControler", dispidMPSControler, GetMPSControler, SetNotSupported,
                        VT_DISPATCH)
    DISP_PROPERTY_EX_ID(CKivMapCtrl, "SpecUse", dispidSpecUse, GetSpecUse, SetSpecUse, VT_BSTR)
    DISP_PROPERTY_EX_ID(CKivMapCtrl, "LimitMagnify", dispidLimitMagnify, GetLimitMagnify, SetLimitMagnify, VT_R8)
    // The name the control's own name table answers for property 25.
    DISP_PROPERTY_EX_ID(CKivMapCtrl, "SearchObject", dispidSearchCollect, GetSearchCollect, SetNotSupported,
                        VT_DISPATCH)
    DISP_FUNCTION_ID(CKivMapCtrl, "MoveTo", dispidMoveTo, MoveTo, VT_BOOL, VTS_I4 VTS_I4 VTS_I4 VTS_I4)
    DISP_FUNCTION_ID(CKivMapCtrl, "AddText", dispidAddText, AddText, VT_I4,
                     VTS_I4 VTS_I4 VTS_BSTR VTS_VARIANT VTS_VARIANT)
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
    DISP_FUNCTION_ID(CKivMapCtrl, "DeletePolyline", dispidDeletePolyline, DeleteFigure, VT_BOOL, VTS_I4)
    DISP_FUNCTION_ID(CKivMapCtrl, "DeletePolygon", dispidDeletePolygon, DeleteFigure, VT_BOOL, VTS_I4)
    DISP_FUNCTION_ID(CKivMapCtrl, "LatLongToMeter", dispidLatLongToMeter, LatLongToMeter, VT_BOOL,
                     VTS_I4 VTS_I4 VTS_PR8 VTS_PR8)
    DISP_FUNCTION_ID(CKivMapCtrl, "MeterToLatLong", dispidMeterToLatLong, MeterToLatLong, VT_BOOL,
                     VTS_R8 VTS_R8 VTS_PI4 VTS_PI4)
    DISP_FUNCTION_ID(CKivMapCtrl, "GetDistance", dispidGetDistance, GetDistance, VT_R8, VTS_I4 VTS_I4 VTS_I4 VTS_I4)
    DISP_FUNCTION_ID(CKivMapCtrl, "GetAngle", dispidGetAngle, GetAngle, VT_R8, VTS_I4 VTS_I4 VTS_I4 VTS_I4)
    DISP_FUNCTION_ID(CKivMapCtrl, "GetMapImage", dispidGetMapImage, GetMapImage, VT_BOOL,
                     VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4)
    DISP_FUNCTION_ID(CKivMapCtrl, "AddTextEx", dispidAddTextEx, AddTextEx, VT_I4,
                     VTS_I4 VTS_I4 VTS_BSTR VTS_I2 VTS_BOOL VTS_I4 VTS_I4 VTS_VARIANT VTS_VARIANT)
    DISP_FUNCTION_ID(CKivMapCtrl, "MeterToLog", dispidMeterToLog, MeterToLog, VT_BOOL, VTS_R8 VTS_R8 VTS_PI4 VTS_PI4)
    DISP_FUNCTION_ID(CKivMapCtrl, "LogToMeter", dispidLogToMeter, LogToMeter, VT_BOOL, VTS_I4 VTS_I4 VTS_PR8 VTS_PR8)
    DISP_FUNCTION_ID(CKivMapCtrl, "GetMouseMeter", dispidGetMouseMeter, GetMouseMeter, VT_BOOL, VTS_PR8 VTS_PR8)
    DISP_FUNCTION_ID(CKivMapCtrl, "IncludeMeterPoint", dispidIncludeMeterPoint, IncludeMeterPoint, VT_BOOL,
                     VTS_R8 VTS_R8)
    DISP_FUNCTION_ID(CKivMapCtrl, "GetLayerBlockScale", dispidGetLayerBlockScale, GetLayerBlockScale, VT_I4,
                     VTS_NONE)
    DISP_FUNCTION_ID(CKivMapCtrl, "GetMapImageWithLatLong", dispidGetMapImageWithLatLong, GetMapImageWithLatLong,
                     VT_BOOL, VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4)
    DISP_FUNCTION_ID(CKivMapCtrl, "CopyToClipboard", dispidCopyToClipboard, CopyToClipboard, VT_BOOL, VTS_NONE)
    DISP_FUNCTION_ID(CKivMapCtrl, "CopyRectToClipboard", dispidCopyRectToClipboard, CopyRectToClipboard, VT_BOOL,
                     VTS_I4 VTS_I4 VTS_I4 VTS_I4)
    DISP_FUNCTION_ID(CKivMapCtrl, "AddCircle", dispidAddCircle, AddCircle, VT_I4,
                     VTS_I4 VTS_I4 VTS_R8 VTS_VARIANT)
    DISP_FUNCTION_ID(CKivMapCtrl, "AddRect", dispidAddRect, AddRect, VT_I4,
                     VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_VARIANT)
    DISP_FUNCTION_ID(CKivMapCtrl, "DeleteFigure", dispidDeleteFigure, DeleteFigure, VT_BOOL, VTS_I4)
    DISP_FUNCTION_ID(CKivMapCtrl, "SetTextData", dispidSetTextData, SetTextData, VT_BOOL, VTS_I4 VTS_I4)
    DISP_FUNCTION_ID(CKivMapCtrl, "GetTextData", dispidGetTextData, GetTextData, VT_I4, VTS_I4)
    DISP_FUNCTION_ID(CKivMapCtrl, "SetFigureData", dispidSetFigureData, SetFigureData, VT_BOOL, VTS_I4 VTS_I4)
    DISP_FUNCTION_ID(CKivMapCtrl, "GetFigureData", dispidGetFigureData, GetFigureData, VT_I4, VTS_I4)
    DISP_FUNCTION_ID(CKivMapCtrl, "SetTextEnable", dispidSetTextEnable, SetTextEnable, VT_BOOL, VTS_I4 VTS_BOOL)
    DISP_FUNCTION_ID(CKivMapCtrl, "GetTextEnable", dispidGetTextEnable, GetTextEnable, VT_BOOL, VTS_I4)
    DISP_FUNCTION_ID(CKivMapCtrl, "SetFigureEnable", dispidSetFigureEnable, SetFigureEnable, VT_BOOL,
                     VTS_I4 VTS_BOOL)
    DISP_FUNCTION_ID(CKivMapCtrl, "GetFigureEnable", dispidGetFigureEnable, GetFigureEnable, VT_BOOL, VTS_I4)
    DISP_FUNCTION_ID(CKivMapCtrl, "GetArea", dispidGetArea, GetArea, VT_R8, VTS_VARIANT VTS_VARIANT VTS_I2)
    DISP_FUNCTION_ID(CKivMapCtrl, "PointsDistance", dispidPointsDistance, PointsDistance, VT_R8,
                     VTS_VARIANT VTS_VARIANT VTS_I2)
    DISP_FUNCTION_ID(CKivMapCtrl, "MoveToWithPos", dispidMoveToWithPos, MoveToWithPos, VT_BOOL,
                     VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4)
    DISP_FUNCTION_ID(CKivMapCtrl, "ChangeBitmapMagnify", dispidChangeBitmapMagnify, ChangeBitmapMagnify, VT_BOOL,
                     VTS_R8 VTS_BOOL)
    DISP_FUNCTION_ID(CKivMapCtrl, "GetCDInfo", dispidGetCDInfo, GetCDInfo, VT_BOOL, VTS_BSTR VTS_PVARIANT VTS_PVARIANT)
    DISP_FUNCTION_ID(CKivMapCtrl, "AboutBox", DISPID_ABOUTBOX, AboutBox, VT_EMPTY, VTS_NONE)
    DISP_STOCKPROP_APPEARANCE()
    DISP_STOCKPROP_ENABLED()
    DISP_STOCKPROP_BORDERSTYLE()
    DISP_STOCKPROP_HWND()
END_DISPATCH_MAP()

BEGIN_EVENT_MAP(CKivMapCtrl, DIID__DVstrnMap2Events)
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
    EVENT_CUSTOM_ID("PickText", eventidPickText, VTS_I4 VTS_I4)
    EVENT_CUSTOM_ID("PickPolyline", eventidPickPolyline, VTS_I4)
    EVENT_CUSTOM_ID("PickPolygon", eventidPickPolygon, VTS_I4)
    EVENT_CUSTOM_ID("MapScroll", eventidMapScroll, VTS_R8 VTS_R8)
    EVENT_CUSTOM_ID("PickFigure", eventidPickFigure, VTS_I4 VTS_I4)
    EVENT_CUSTOM_ID("MPSCommandReady", eventidMPSCommandReady, VTS_BSTR)
    EVENT_CUSTOM_ID("MPSCommandExecuted", eventidMPSCommandExecuted, VTS_BSTR)
    EVENT_CUSTOM_ID("MPSPickReady", eventidMPSPickReady, VTS_BSTR)
    EVENT_CUSTOM_ID("MPSInputReady", eventidMPSInputReady, VTS_BSTR)
    EVENT_CUSTOM_ID("ReadyStateChange", kReadyStateChange, VTS_I4)
END_EVENT_MAP()

std::span<const CLSID> CKivMapCtrl::GetPropPageIDs() const
{
    // The array must be static because the returned span only points at it; a local array would be
    // gone before the caller read the first id. The stock colour page is listed beside the
    // control's own two pages.
    static constexpr CLSID kPages[] = {CLSID_VstrnMap2PropPage, CLSID_VstrnMap2PropPageShape, CLSID_StockColorPage};
    return kPages;
}

// Hands the base class this control's own numbers, six property ids and then six event ids. They
// are all plain dispatch ids, so the compiler does not notice a property id and an event id
// changing places; keep each in its own list.
CKivMapCtrl::CKivMapCtrl()
    : CMapControlOf({dispidFillStyle, dispidLayerScale, dispidScrollBar, dispidMouseScroll, dispidAreaCode,
                     dispidPaletteID},
                    {eventidAreaChanged, eventidLayerChanged, eventidPaletteChanged, eventidPageChanged,
                     eventidMapScroll, eventidPreMouseDown})
{
    CKivControlModule* const module = GetControlModule();
    // The engine is built from this module in the next step, so the module's shared data is set up
    // first.
    module->InitSharedData();
    // The engine receives bare pointers to the control and to m_objects. Both must stay valid for
    // as long as it lives, which is why the destructor ends it explicitly.
    m_pEngine = std::make_unique<CKivMapEngine>(module, this, &m_objects);
}

CKivMapCtrl::~CKivMapCtrl()
{
    // The view goes first, then the engine, and both go while m_objects and the control's other
    // members still exist. Left to automatic destruction, the order would depend on where each
    // member is declared.
    m_pView.reset();
    m_pEngine.reset();
}

// ---------------------------------------------------------------------------
// What the engine and the view ask

BOOL CKivMapCtrl::GetClientRect(RECT* rect)
{
    // Without a window there is no client area: the caller gets FALSE and its rectangle is left
    // untouched, so it must test the result before using the rectangle.
    if (!m_hWnd)
        return FALSE;
    // The qualified name reaches the window class's function; without it the call would come back
    // to this method and never end.
    CWnd::GetClientRect(rect);
    return TRUE;
}

void CKivMapCtrl::FireScriptEvent(LONG eventId, const CString& text)
{
    // The text is the only argument sent, so eventId must name an event declared with a single
    // VTS_BSTR, as the four MPS events are.
    FireEvent(static_cast<DISPID>(eventId), VTS_BSTR, text);
}

// ---------------------------------------------------------------------------
// Properties

void CKivMapCtrl::ShowNewArea()
{
    // The palette is realized before the repaint is requested, so the painting that follows
    // already has the new area's colours. FALSE in Invalidate leaves the background unerased.
    if (m_pView)
        m_pView->RealizePalette(TRUE);
    Invalidate(FALSE);
}

void CKivMapCtrl::ShowNewPalette()
{
    // Unlike ShowNewArea, this does not itself invalidate the control.
    if (m_pView)
        m_pView->RealizePalette(TRUE);
}

// These four getters use m_pEngine without a test: the constructor makes it before a host can
// call, and here only the destructor drops it.
IDispatch* CKivMapCtrl::GetContextMenu() { return m_pEngine->GetContextMenu(); }
IDispatch* CKivMapCtrl::GetIconCollect() { return m_pEngine->GetIconCollect(); }
IDispatch* CKivMapCtrl::GetSearchCollect() { return m_pEngine->GetSearch(); }
IDispatch* CKivMapCtrl::GetMPSControler() { return m_pEngine->GetScriptController(); }

void CKivMapCtrl::SetVisibleText(SHORT mode)
{
    // Setting the current value again ends here, so it causes no repaint, does not mark the
    // document as changed and sends the host no notice.
    if (mode == m_nVisibleText)
        return;
    // The mode is held twice: the member is what ExchangeVisibility saves and loads, and the
    // engine has its own copy. Both must change together, or a saved document would differ from
    // the map on screen.
    m_nVisibleText = mode;
    m_pEngine->SetVisibleText(mode);
    // With no view there is nothing to repaint; the engine already has the mode for when a view
    // appears.
    if (m_pView)
        Invalidate(FALSE);
    SetModifiedFlag();
    // Comes after the member and the engine have changed, so a host that reads the property while
    // handling the notice gets the new value.
    BoundPropertyChanged(dispidVisibleText);
}

// VisiblePolyline, VisiblePolygon and VisibleFigure are one flag, told to
// the host as VisibleFigure.
void CKivMapCtrl::SetVisibleFigure(LONG visible)
{
    // Any nonzero value means on. Without this step, a host passing -1 while the flag is TRUE,
    // which is 1, would look like a change; reduced to 1 it matches, and the method returns early.
    const BOOL on = visible ? TRUE : FALSE;
    if (on == m_bVisibleFigure)
        return;
    m_bVisibleFigure = on;
    m_pEngine->SetVisibleFigure(on);
    if (m_pView)
        Invalidate(FALSE);
    SetModifiedFlag();
    BoundPropertyChanged(dispidVisibleFigure);
}

// Despite its name, the page's text: what PageChanged hands as a page.
CString CKivMapCtrl::GetPageTitle() const
{
    const CKivPage* page = m_pEngine->GetCurrentPage();
    // With no current page the answer is an empty string. Otherwise the text is returned by value,
    // so the host's string does not depend on the page staying open.
    return page ? page->m_strName : CString();
}

void CKivMapCtrl::SetDetailedArea(LONG detailed)
{
    const BOOL on = detailed ? TRUE : FALSE;
    if (on == m_bDetailedArea)
        return;
    // Only the control's own flag changes: unlike SetVisibleFigure, this setter hands nothing to
    // the engine and relies on the repaint to bring the new setting into use.
    m_bDetailedArea = on;
    BoundPropertyChanged(dispidDetailedArea);
    SetModifiedFlag();
    if (m_pView)
        Invalidate(FALSE);
}

CString CKivMapCtrl::GetSpecUse() const { return m_pEngine->GetSpecUse(); }
// The engine holds the name and the control keeps no copy. A null pointer is replaced by an empty
// string, so the engine is never handed null.
void CKivMapCtrl::SetSpecUse(LPCTSTR name) { m_pEngine->SetSpecUse(name ? name : ""); }
double CKivMapCtrl::GetLimitMagnify() const { return m_pEngine->GetMagnifyLimit(); }
// The limit decides which layers the painting enlarges: another one is
// repainted at once.
void CKivMapCtrl::SetLimitMagnify(double limit)
{
    // The engine's value is the only copy, so the comparison is made against it. It is exact: 2.0
    // after 2.0 does nothing, while 2.0001 counts as a new limit.
    if (limit == m_pEngine->GetMagnifyLimit())
        return;
    m_pEngine->SetMagnifyLimit(limit);
    if (m_pView)
        Invalidate(FALSE);
}

// ---------------------------------------------------------------------------
// Persistence

void CKivMapCtrl::DoPropExchange(CPropExchange* pPX) { ExchangeMapProperties(pPX, kVersion); }

void CKivMapCtrl::ExchangeVisibility(CPropExchange* pPX)
{
    // The same call loads or saves, depending on the direction of pPX. The quoted names are the
    // keys in saved documents, so renaming one makes older documents fall back to the default,
    // here 1.
    PX_Short(pPX, "VisibleText", m_nVisibleText, 1);
    // The one flag behind the three Visible properties for figures is saved under this name alone;
    // figures are shown when nothing was saved.
    PX_Bool(pPX, "VisibleFigure", m_bVisibleFigure, TRUE);
}

void CKivMapCtrl::TakeLoadedProperties()
{
    // The exchange wrote straight into the members, so the engine still has its earlier values.
    // The setters could not pass them on, because they would find the member already equal and
    // return.
    m_pEngine->SetVisibleText(m_nVisibleText);
    m_pEngine->SetVisibleFigure(m_bVisibleFigure);
    // The registered icons go, as the properties come anew; emptying the
    // whole cache would take the built-in icons with them and leave labels
    // pointing at freed icons.
    m_pEngine->ForgetRegisteredIcons();
    // The event is sent only on the step to complete; loading properties again while the state is
    // already complete refreshes the engine but does not announce readiness a second time.
    if (m_nReadyState != kReadyStateComplete) {
        // Stored before the event goes out, so a handler that causes another load does not set off
        // the event again. By then the engine has its settings, and the host finds the control
        // ready to use.
        m_nReadyState = kReadyStateComplete;
        FireEvent(kReadyStateChange, VTS_I4, m_nReadyState);
    }
}

} // namespace vstrnct2
