/*
 * Carries a map control's properties, methods and window messages to its engine and view window,
 * and tells the host what changed. Many methods pass straight on to the engine; setters that
 * report a change do so after the engine has accepted it, through bound-property notices, events
 * and the modified flag. ExchangeMapProperties saves and loads the same state, using the area and
 * layer setters when loading. Input messages also go on to COleControl, and the view window may be
 * absent, so it is tested at each use.
 */
#include "mapcontrolbase.h"

#include "mapscrollerbase.h"

#include "areaeditions.h"
#include "propertychoices.h"

#include "foundation/kivlayer.h"
#include "foundation/saturatedtrunc.h"

#include "platform/com/propexchange.h"

#include <optional>

namespace controlcore {

CMapControlBase::~CMapControlBase() = default;

namespace {
// What an area code that cannot be shown is refused with (321 of the
// control range).
constexpr SCODE kAreaRefused = CUSTOM_CTL_SCODE(321);
} // namespace

CString CMapControlBase::GetAreaCode() const { return GetMapEngine().GetAreaCode(); }

// An empty code closes the area, any other opens one. A refused code leaves through ThrowError
// before the engine is asked to change, and a call that changes nothing ends without notice or
// event. The view is set up before the host is told, so its AreaChanged handler meets the new
// area.
void CMapControlBase::SetAreaCode(LPCTSTR areaCode)
{
    CMapEngineBase& engine = GetMapEngine();
    const CString oldCode = engine.GetAreaCode();
    CString code = areaCode;
    BOOL changed = FALSE;
    if (code.IsEmpty()) {
        changed = engine.CloseArea();
    } else {
        if (!engine.IsValidAreaCode(code))
            ThrowError(kAreaRefused, AreaRefusalText(code));
        changed = engine.SetArea(code);
    }
    if (!changed)
        return;
    // Read before InitAreaView, so that a different serial afterwards reveals a nested change.
    // Going on in that case would fire AreaChanged with this call's old code paired with the newer
    // area.
    const unsigned area = engine.GetAreaSerial();
    engine.InitAreaView();
    // PageChanged's handler set another area, and that setting told it.
    if (engine.GetAreaSerial() != area)
        return;
    // The scroll settings are kept in the control, so they are handed over again once the area has
    // changed.
    ApplyScrollSettings();
    ShowNewArea();
    BoundPropertyChanged(m_ids.areaCode);
    // The new code is read back from the engine, so the event names what the engine now holds
    // rather than the argument.
    FireAreaChanged(oldCode, engine.GetAreaCode());
    SetModifiedFlag();
}

void CMapControlBase::FireAreaChanged(const CString& oldCode, const CString& newCode)
{
    // The VTS_ list must match the arguments after it in number, order and type; the same holds
    // for the other events here.
    FireEvent(m_events.areaChanged, VTS_BSTR VTS_BSTR, oldCode, newCode);
}

void CMapControlBase::FireLayerChanged(LONG oldScale, LONG newScale)
{
    FireEvent(m_events.layerChanged, VTS_I4 VTS_I4, oldScale, newScale);
}

void CMapControlBase::FirePageChanged(const CString& oldPage, const CString& oldTitle, const CString& newPage,
                                      const CString& newTitle)
{
    FireEvent(m_events.pageChanged, VTS_BSTR VTS_BSTR VTS_BSTR VTS_BSTR, oldPage, oldTitle, newPage, newTitle);
}

void CMapControlBase::FireMapScroll(double x, double y)
{
    FireEvent(m_events.mapScroll, VTS_R8 VTS_R8, x, y);
}

IDispatch* CMapControlBase::GetAreaCollect() { return GetMapEngine().GetAreaCollect(); }
IDispatch* CMapControlBase::GetLayerCollect() { return GetMapEngine().GetLayerCollect(); }
IDispatch* CMapControlBase::GetPaletteCollect() { return GetMapEngine().GetPaletteCollect(); }
IDispatch* CMapControlBase::GetUserAreaCollect() { return GetMapEngine().GetUserAreaCollect(); }

SHORT CMapControlBase::GetPaletteID() const { return GetMapEngine().GetPaletteID(); }

void CMapControlBase::SetPaletteID(SHORT id)
{
    // Read before the change, since afterwards the engine would return the new palette and the
    // event would name it twice.
    const SHORT oldId = GetMapEngine().GetPaletteID();
    // When the engine returns false, nothing is redrawn, announced or marked as modified.
    if (!GetMapEngine().SetPaletteID(id))
        return;
    ShowNewPalette();
    BoundPropertyChanged(m_ids.paletteID);
    FireEvent(m_events.paletteChanged, VTS_I2 VTS_I2, oldId, id);
    SetModifiedFlag();
}

double CMapControlBase::GetBitmapMagnify() const { return GetMapEngine().GetBitmapMagnify(); }

void CMapControlBase::SetBitmapMagnify(double magnification)
{
    if (GetMapEngine().SetBitmapMagnify(magnification, TRUE))
        SetModifiedFlag();
}

// Serves the five figure style setters, which pass the engine's getter and setter as member
// pointers. The value is handed to the engine and the control marked modified even when it is the
// same; only the repaint needs a real change and a view window.
template <class T>
void CMapControlBase::ChangeStyle(T (CMapEngineBase::*get)() const, void (CMapEngineBase::*set)(T), T value)
{
    CMapEngineBase& engine = GetMapEngine();
    // Compared before the setter runs, as the getter could no longer give the old value
    // afterwards.
    const bool changed = (engine.*get)() != value;
    (engine.*set)(value);
    if (changed && GetViewWindow())
        Invalidate(FALSE);
    SetModifiedFlag();
}

SHORT CMapControlBase::GetLineWidth() const { return GetMapEngine().GetLineWidth(); }
void CMapControlBase::SetLineWidth(SHORT width)
{
    ChangeStyle(&CMapEngineBase::GetLineWidth, &CMapEngineBase::SetLineWidth, width);
}
SHORT CMapControlBase::GetFillStyle() const { return GetMapEngine().GetFillStyle(); }
void CMapControlBase::SetFillStyle(SHORT style)
{
    ChangeStyle(&CMapEngineBase::GetFillStyle, &CMapEngineBase::SetFillStyle, style);
}
LONG CMapControlBase::GetLineColor() const { return GetMapEngine().GetLineColor(); }
void CMapControlBase::SetLineColor(LONG color)
{
    ChangeStyle(&CMapEngineBase::GetLineColor, &CMapEngineBase::SetLineColor, color);
}
LONG CMapControlBase::GetFillColor() const { return GetMapEngine().GetFillColor(); }
void CMapControlBase::SetFillColor(LONG color)
{
    ChangeStyle(&CMapEngineBase::GetFillColor, &CMapEngineBase::SetFillColor, color);
}
LONG CMapControlBase::GetHatchColor() const { return GetMapEngine().GetHatchColor(); }
void CMapControlBase::SetHatchColor(LONG color)
{
    ChangeStyle(&CMapEngineBase::GetHatchColor, &CMapEngineBase::SetHatchColor, color);
}

// One pass serves saving and loading: the locals start with the engine's values, the PX_ calls
// write or replace them, and only a load carries them back to the engine. On a sequential archive
// the calls must keep their order, or stored values would be read into the wrong properties.
void CMapControlBase::ExchangeMapProperties(CPropExchange* pPX, DWORD version)
{
    ExchangeVersion(pPX, version);
    COleControl::DoPropExchange(pPX);

    CMapEngineBase& engine = GetMapEngine();
    CString areaCode = engine.GetAreaCode();
    LONG layerScale = CurrentLayerScale();
    double magnification = engine.GetBitmapMagnify();
    OLE_COLOR lineColor = static_cast<OLE_COLOR>(engine.GetLineColor());
    SHORT lineWidth = engine.GetLineWidth();
    OLE_COLOR fillColor = static_cast<OLE_COLOR>(engine.GetFillColor());
    SHORT fillStyle = engine.GetFillStyle();
    OLE_COLOR hatchColor = static_cast<OLE_COLOR>(engine.GetHatchColor());
    PX_String(pPX, "AreaCode", areaCode, "");
    PX_Long(pPX, "LayerScale", layerScale, 0);
    PX_Bool(pPX, "ScrollBar", m_bScrollBar, TRUE);
    PX_Bool(pPX, "MouseScroll", m_bMouseScroll, TRUE);
    PX_Double(pPX, "BitmapMagnify", magnification, 1.0);
    // The control's own overlay switches are exchanged at this point, so their place in the
    // sequence is part of the stored layout.
    ExchangeVisibility(pPX);
    PX_Bool(pPX, "DetailedArea", m_bDetailedArea, FALSE);
    PX_Color(pPX, "LineColor", lineColor, RGB(0, 0, 0));
    PX_Short(pPX, "LineWidth", lineWidth, 1);
    PX_Color(pPX, "FillColor", fillColor, RGB(255, 255, 255));
    PX_Short(pPX, "FillStyle", fillStyle, 0);
    PX_Color(pPX, "HatchColor", hatchColor, RGB(0, 0, 0));
    if (!pPX->IsLoading())
        return;

    // The layer scale belongs to the area: it is not set when the area is
    // refused.
    std::optional<COleDispatchException> refused;
    // A refusal is kept aside so that the remaining properties still load; it is thrown again at
    // the very end.
    try {
        // An unchanged code is skipped, so a load does not announce an area change that did not
        // happen.
        if (areaCode != engine.GetAreaCode())
            SetAreaCode(areaCode);
        // The current scale is read again here because setting the area may have brought another
        // layer.
        if (layerScale != CurrentLayerScale())
            SetLayerScale(layerScale);
    } catch (const COleDispatchException& error) {
        refused = error;
    }
    // Stored values may be any non-zero number. SetScrollBar and SetMouseScroll compare with TRUE,
    // so a stored 2 left as it is would later pass for a change.
    m_bScrollBar = m_bScrollBar ? TRUE : FALSE;
    m_bMouseScroll = m_bMouseScroll ? TRUE : FALSE;
    // Needed even though SetAreaCode does the same, because it does not get that far when the code
    // is refused and is not called when the code is unchanged.
    ApplyScrollSettings();
    // From here on the values go straight to the engine, since the control's own setters could
    // mark it modified and repaint it.
    engine.SetBitmapMagnify(magnification, TRUE);
    engine.SetLineColor(static_cast<LONG>(lineColor));
    engine.SetLineWidth(lineWidth);
    engine.SetFillColor(static_cast<LONG>(fillColor));
    engine.SetFillStyle(fillStyle);
    engine.SetHatchColor(static_cast<LONG>(hatchColor));
    TakeLoadedProperties();
    // Thrown only now, after TakeLoadedProperties, so the caller learns of the refusal with the
    // other properties in place.
    if (refused)
        throw *refused;
}

// 0 means no current layer; ExchangeMapProperties uses the same value as the default of
// LayerScale.
LONG CMapControlBase::CurrentLayerScale() const
{
    const CKivLayer* layer = GetMapEngine().GetCurrentLayer();
    return layer ? SaturatedTrunc(layer->m_dScale) : 0;
}

void CMapControlBase::SetLayerScale(LONG scale)
{
    // Taken before the engine switches layers, for the event's first argument.
    const LONG oldScale = CurrentLayerScale();
    if (!GetMapEngine().SetLayerScale(scale))
        return;
    BoundPropertyChanged(m_ids.layerScale);
    // Reports the scale that was asked for. LayerStepped reads the new scale back instead, because
    // a step has no requested value.
    FireLayerChanged(oldScale, scale);
    SetModifiedFlag();
}

// The common end of Zoom and Wide: a step that succeeded is announced in the same order as in
// SetLayerScale, one that failed leaves no trace. The caller must read oldScale before it steps.
BOOL CMapControlBase::LayerStepped(BOOL stepped, LONG oldScale)
{
    if (!stepped)
        return FALSE;
    BoundPropertyChanged(m_ids.layerScale);
    FireLayerChanged(oldScale, CurrentLayerScale());
    SetModifiedFlag();
    return TRUE;
}

BOOL CMapControlBase::Zoom()
{
    // Kept as a statement of its own: inside the call below, C++ would not fix whether the scale
    // is read before or after the step.
    const LONG oldScale = CurrentLayerScale();
    return LayerStepped(GetMapEngine().Zoom(), oldScale);
}

BOOL CMapControlBase::Wide()
{
    const LONG oldScale = CurrentLayerScale();
    return LayerStepped(GetMapEngine().Wide(), oldScale);
}

BOOL CMapControlBase::IsValidAreaCode(LPCTSTR areaCode)
{
    CString code = areaCode;
    return GetMapEngine().IsValidAreaCode(code);
}

BOOL CMapControlBase::LatLongToMeter(LONG latitude, LONG longitude, double* x, double* y)
{
    return GetMapEngine().LatLongToMeter(latitude, longitude, x, y);
}

BOOL CMapControlBase::MeterToLatLong(double x, double y, LONG* latitude, LONG* longitude)
{
    return GetMapEngine().MeterToLatLong(x, y, latitude, longitude);
}

double CMapControlBase::GetAngle(LONG latitude1, LONG longitude1, LONG latitude2, LONG longitude2)
{
    return GetMapEngine().GetAngle(latitude1, longitude1, latitude2, longitude2);
}

BOOL CMapControlBase::MoveTo(LONG latitude, LONG longitude, LONG layerMode, LONG layerScale)
{
    return GetMapEngine().MoveTo(latitude, longitude, layerMode, layerScale);
}

BOOL CMapControlBase::DeleteText(LONG textId) { return GetMapEngine().DeleteText(textId); }

LONG CMapControlBase::AddPolyline(const VARIANT& latitudes, const VARIANT& longitudes, SHORT points,
                                  const VARIANT& keepAttrib)
{
    return GetMapEngine().AddPolyline(latitudes, longitudes, points, keepAttrib);
}

LONG CMapControlBase::AddPolygon(const VARIANT& latitudes, const VARIANT& longitudes, SHORT points,
                                 const VARIANT& keepAttrib)
{
    return GetMapEngine().AddPolygon(latitudes, longitudes, points, keepAttrib);
}

BOOL CMapControlBase::GetLogPoint(LONG latitude, LONG longitude, LONG* x, LONG* y)
{
    return GetMapEngine().GetLogPoint(latitude, longitude, x, y);
}

BOOL CMapControlBase::GetLatLongPoint(LONG x, LONG y, LONG* latitude, LONG* longitude)
{
    return GetMapEngine().GetLatLongPoint(x, y, latitude, longitude);
}

LONG CMapControlBase::GetLogPointArray(const VARIANT& latitudes, const VARIANT& longitudes, SHORT points,
                                       VARIANT* xs, VARIANT* ys)
{
    return GetMapEngine().GetLogPointArray(latitudes, longitudes, points, xs, ys);
}

LONG CMapControlBase::GetLatLongPointArray(const VARIANT& xs, const VARIANT& ys, SHORT points, VARIANT* latitudes,
                                           VARIANT* longitudes)
{
    return GetMapEngine().GetLatLongPointArray(xs, ys, points, latitudes, longitudes);
}

double CMapControlBase::GetDistance(LONG latitude1, LONG longitude1, LONG latitude2, LONG longitude2)
{
    return GetMapEngine().GetDistance(latitude1, longitude1, latitude2, longitude2);
}

void CMapControlBase::SetScrollBar(LONG scrollBar)
{
    // Any non-zero number counts as on, so setting 5 while the bars are on is no change and ends
    // here without a notice.
    const BOOL on = scrollBar ? TRUE : FALSE;
    if (on == m_bScrollBar)
        return;
    m_bScrollBar = on;
    ApplyScrollSettings();
    SetModifiedFlag();
    BoundPropertyChanged(m_ids.scrollBar);
}

void CMapControlBase::SetMouseScroll(LONG mouseScroll)
{
    const BOOL on = mouseScroll ? TRUE : FALSE;
    if (on == m_bMouseScroll)
        return;
    m_bMouseScroll = on;
    // The bars do not depend on this setting, so only the engine is told instead of running
    // ApplyScrollSettings.
    GetMapEngine().SetMouseScroll(on);
    SetModifiedFlag();
    BoundPropertyChanged(m_ids.mouseScroll);
}

// Pushes both kept settings to the engine's side. Without a scroller the bar setting just stays in
// m_bScrollBar until a later call, while the mouse setting is passed on regardless.
void CMapControlBase::ApplyScrollSettings()
{
    if (CMapScrollerBase* scroller = GetMapEngine().GetScrollerBase()) {
        // Comes before UpdateScrollBars, so that the update works with the new setting.
        scroller->SetBarsEnabled(m_bScrollBar);
        scroller->UpdateScrollBars();
    }
    GetMapEngine().SetMouseScroll(m_bMouseScroll);
}

LONG CMapControlBase::GetIsScrolling()
{
    const CMapViewWindow* view = GetViewWindow();
    return view ? view->IsScrolling() : FALSE;
}

LONG CMapControlBase::GetLayerBlockScale()
{
    // Takes the scale of the current block, whereas CurrentLayerScale takes that of the layer.
    const CKivLayerBlock* block = GetMapEngine().GetCurrentBlock();
    return block ? SaturatedTrunc(block->m_dScale) : 0;
}

void CMapControlBase::OnEnabledChanged()
{
    // While the host runs, a disabled control is hidden altogether; in design mode it stays
    // visible so that it can still be edited. Without a window there is nothing to show or hide.
    if (m_hWnd && AmbientUserMode())
        ShowWindow(GetEnabled() ? SW_SHOW : SW_HIDE);
    COleControl::OnEnabledChanged();
}

LRESULT CMapControlBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // Answered by the view alone; COleControl does not see this message, and without a view the
    // answer is 0.
    case WM_QUERYNEWPALETTE: {
        CMapViewWindow* const view = GetViewWindow();
        return view ? view->RealizePalette(TRUE) : 0;
    }
    case WM_PALETTECHANGED: {
        // COleControl handles the message first and its result is the one returned; the view's own
        // result is dropped.
        const LRESULT result = COleControl::WindowProc(message, wParam, lParam);
        if (CMapViewWindow* view = GetViewWindow())
            view->RealizePalette(FALSE);
        return result;
    }
    default:
        return COleControl::WindowProc(message, wParam, lParam);
    }
}

void CMapControlBase::OnSize(UINT nType, int cx, int cy)
{
    COleControl::OnSize(nType, cx, cy);
    // COleControl takes the new size first and the view follows, as in OnMove; scrolling and keys
    // go to the view first.
    if (CMapViewWindow* view = GetViewWindow())
        view->OnSize(nType, cx, cy);
}

void CMapControlBase::OnMove(int x, int y)
{
    COleControl::OnMove(x, y);
    if (CMapViewWindow* view = GetViewWindow())
        view->OnMove(x, y);
}

void CMapControlBase::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // The view scrolls before COleControl handles the message, here and in OnVScroll.
    if (CMapViewWindow* view = GetViewWindow())
        view->OnHScroll(nSBCode, nPos, pScrollBar);
    COleControl::OnHScroll(nSBCode, nPos, pScrollBar);
}

void CMapControlBase::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (CMapViewWindow* view = GetViewWindow())
        view->OnVScroll(nSBCode, nPos, pScrollBar);
    COleControl::OnVScroll(nSBCode, nPos, pScrollBar);
}

void CMapControlBase::OnSetFocus(CWnd* pOldWnd)
{
    COleControl::OnSetFocus(pOldWnd);
    // The palette is realized again with each gain of focus, after COleControl has dealt with it.
    if (CMapViewWindow* view = GetViewWindow())
        view->RealizePalette(TRUE);
}

void CMapControlBase::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // The view gets the key before COleControl does; OnKeyUp keeps the same order.
    if (CMapViewWindow* view = GetViewWindow())
        view->OnKeyDown(nChar, nRepCnt, nFlags);
    COleControl::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CMapControlBase::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (CMapViewWindow* view = GetViewWindow())
        view->OnKeyUp(nChar, nRepCnt, nFlags);
    COleControl::OnKeyUp(nChar, nRepCnt, nFlags);
}

void CMapControlBase::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Fired before PassMouse, so the host hears of the press before the map acts on it. Its
    // arguments are constant zeros, not the button or the point, and of the mouse handlers here
    // only this one fires it.
    FireEvent(m_events.preMouseDown, VTS_I2 VTS_I2 VTS_I4 VTS_I4, SHORT{0}, SHORT{0}, LONG{0}, LONG{0});
    PassMouse(MouseMessage::LeftDown, nFlags, point);
    COleControl::OnLButtonDown(nFlags, point);
}

void CMapControlBase::OnLButtonUp(UINT nFlags, CPoint point)
{
    // As in the other mouse handlers, PassMouse comes before COleControl's own handling.
    PassMouse(MouseMessage::LeftUp, nFlags, point);
    COleControl::OnLButtonUp(nFlags, point);
}

void CMapControlBase::OnMButtonDown(UINT nFlags, CPoint point)
{
    PassMouse(MouseMessage::MiddleDown, nFlags, point);
    COleControl::OnMButtonDown(nFlags, point);
}

void CMapControlBase::OnMButtonUp(UINT nFlags, CPoint point)
{
    PassMouse(MouseMessage::MiddleUp, nFlags, point);
    COleControl::OnMButtonUp(nFlags, point);
}

void CMapControlBase::OnRButtonDown(UINT nFlags, CPoint point)
{
    PassMouse(MouseMessage::RightDown, nFlags, point);
    COleControl::OnRButtonDown(nFlags, point);
}

void CMapControlBase::OnRButtonUp(UINT nFlags, CPoint point)
{
    PassMouse(MouseMessage::RightUp, nFlags, point);
    COleControl::OnRButtonUp(nFlags, point);
}

void CMapControlBase::OnMouseMove(UINT nFlags, CPoint point)
{
    PassMouse(MouseMessage::Move, nFlags, point);
    COleControl::OnMouseMove(nFlags, point);
}

// Gives the value names of the two properties that have a list, and an empty span for any other.
// The three functions below hand the span to a helper and turn to COleControl only when that
// returns false.
std::span<const char* const> CMapControlBase::NamesOf(DISPID dispid) const
{
    if (dispid == DISPID_APPEARANCE)
        return kAppearanceNames;
    if (dispid == m_ids.fillStyle)
        return kFillStyleNames;
    return {};
}

BOOL CMapControlBase::OnGetPredefinedStrings(DISPID dispid, CStringArray* pStringArray, CDWordArray* pCookieArray)
{
    return ListPropertyChoices(NamesOf(dispid), pStringArray, pCookieArray) ||
           COleControl::OnGetPredefinedStrings(dispid, pStringArray, pCookieArray);
}

BOOL CMapControlBase::OnGetPredefinedValue(DISPID dispid, DWORD dwCookie, VARIANT* lpvarOut)
{
    return PropertyChoiceValue(NamesOf(dispid), dwCookie, lpvarOut) ||
           COleControl::OnGetPredefinedValue(dispid, dwCookie, lpvarOut);
}

BOOL CMapControlBase::OnGetDisplayString(DISPID dispid, CString& strValue)
{
    // For a property other than these two the value is the fill style, but NamesOf then gives an
    // empty span, so it has no name to be matched with.
    const int value = dispid == DISPID_APPEARANCE ? GetAppearance() : GetFillStyle();
    return PropertyChoiceText(NamesOf(dispid), value, strValue) || COleControl::OnGetDisplayString(dispid, strValue);
}

} // namespace controlcore
