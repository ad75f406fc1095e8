/*
 * Implements the control side of hosting on top of a window and an automation object. A host gives
 * a site with SetClientSite, has the window made with DoVerb and ends with Close or the last
 * Release. Saving, loading and resetting run through Exchange into DoPropExchange, where the stock
 * properties are read or written. The property setters mark the control modified and tell the
 * IPropertyNotifySink sinks, while mouse messages become those stock events that the class's event
 * map lists. The window and the site can each be missing, hence the tests of m_hWnd and
 * m_pClientSite.
 */
#include "olecontrol.h"

#include "classesroot.h"
#include "dispatchdriver.h"
#include "propertyframe.h"

#include "platform/win/keyboard.h"
#include "platform/win/windowdc.h"
#include "platform/win/wndinternal.h"

#include <algorithm>
#include <QtWidgets/QWidget>

IMPLEMENT_DYNAMIC(COleControl, CWnd)

namespace {

// Stock Appearance and BorderStyle take 0 or 1.
bool IsStockChoice(SHORT value) { return value == 0 || value == 1; }

SHORT ShiftState()
{
    SHORT shift = 0;
    if (GetKeyState(VK_SHIFT) < 0)
        shift |= SHIFT_MASK;
    if (GetKeyState(VK_CONTROL) < 0)
        shift |= CTRL_MASK;
    if (GetKeyState(VK_MENU) < 0)
        shift |= ALT_MASK;
    return shift;
}

} // namespace

COleControl::COleControl(COleModuleState& module) : CAutomationObject(module) {}

COleControl::~COleControl()
{
    // The sinks go before the module may.
    m_pNotifyPoint.reset();
}

HRESULT COleControl::QueryInterface(REFIID iid, void** object)
{
    // Each interface is a separate base with its own function table, so the cast must name it
    // before the pointer becomes a void*. Everything else, IUnknown and IDispatch included, is
    // left to CAutomationObject.
    if (!object)
        return E_POINTER;
    if (iid == IID_IOleObject)
        *object = static_cast<IOleObject*>(this);
    else if (iid == IID_IPersistPropertyBag)
        *object = static_cast<IPersistPropertyBag*>(this);
    else if (iid == IID_IPerPropertyBrowsing)
        *object = static_cast<IPerPropertyBrowsing*>(this);
    else if (iid == IID_IConnectionPointContainer)
        *object = static_cast<IConnectionPointContainer*>(this);
    else
        return CAutomationObject::QueryInterface(iid, object);
    AddRef();
    return S_OK;
}

ULONG COleControl::AddRef() { return CAutomationObject::AddRef(); }

ULONG COleControl::Release() { return CAutomationObject::Release(); }

// The notification point is made when a host first asks for it and then kept, so later calls give
// the same one. Other interfaces, and a null point, are left to the base class.
HRESULT COleControl::FindConnectionPoint(REFIID iid, IConnectionPoint** point)
{
    if (!point || iid != IID_IPropertyNotifySink)
        return CAutomationObject::FindConnectionPoint(iid, point);
    if (!m_pNotifyPoint)
        m_pNotifyPoint = std::make_unique<CConnectionPoint>(*this, IID_IPropertyNotifySink);
    m_pNotifyPoint->AddRef();
    *point = m_pNotifyPoint.get();
    return S_OK;
}

// A control active in place takes the keyboard focus when it is clicked,
// as the old platform activated it for the user interface: the keys then
// reach it whichever window had them before, also in a window that the
// click only activated.
QWidget* COleControl::CreateWidget(const CREATESTRUCT& cs, QWidget* pParent)
{
    QWidget* const widget = CWnd::CreateWidget(cs, pParent);
    if (widget)
        widget->setFocusPolicy(Qt::ClickFocus);
    return widget;
}

void COleControl::OnFinalRelease()
{
    // The window goes before the site is let go, since OnDestroy still reports to the site. Close
    // keeps the same order.
    if (m_hWnd)
        DestroyWindow();
    SetClientSite(nullptr);
    // A host may let go of the control from inside an event that one of
    // the control's own messages fired (a menu choice, a click): the rest
    // of that message still runs on this object, so it goes afterwards.
    AfterWindowMessages(this, [this] { CAutomationObject::OnFinalRelease(); });
}

// ---------------------------------------------------------------------------
// The host

HRESULT COleControl::SetClientSite(IOleClientSite* site)
{
    // The new site is held before the old one is released: if the same site is given again,
    // releasing first could destroy it.
    if (site)
        site->AddRef();
    if (m_pClientSite)
        m_pClientSite->Release();
    m_pClientSite = site;
    return S_OK;
}

std::span<const CLSID> COleControl::GetPropPageIDs() const { return {}; }

// The frame's caption is the control's type name, as its registration
// gives it.
HRESULT COleControl::DoVerb(LONG verb, HWND parent, UINT id, const RECT* position)
{
    if (verb == OLEIVERB_PROPERTIES) {
        CLSID clsid{};
        std::string caption;
        if (GetClassID(&clsid))
            caption = platform::com::QueryClassesString("CLSID\\" + platform::com::GuidToString(clsid)).value_or("");
        // Several bases lead to IUnknown, so the cast picks one path; the frame gets this control
        // as its single object.
        IUnknown* self = static_cast<IOleObject*>(this);
        const std::span<const CLSID> pages = GetPropPageIDs();
        return OleCreatePropertyFrame(parent, caption.c_str(), 1, &self, static_cast<ULONG>(pages.size()), pages.data());
    }
    if (verb != OLEIVERB_INPLACEACTIVATE)
        return E_NOTIMPL;
    // Already active: no second window is made and the site is not told again. A class can turn
    // off the repaint with noFlickerActivate.
    if (m_hWnd) {
        if (!(GetControlFlags() & noFlickerActivate))
            Invalidate();
        return S_OK;
    }
    if (!position || !CWnd::FromHandle(parent))
        return E_INVALIDARG;
    // position holds edges and CreateEx wants sizes: left 10 and right 110 give a width of 100. A
    // control disabled before it had a window starts with WS_DISABLED, because SetEnabled had no
    // window to act on.
    const CRect rect(*position);
    const DWORD style = WS_CHILD | (m_bEnabled ? 0 : static_cast<DWORD>(WS_DISABLED));
    if (!CreateEx(0, nullptr, nullptr, style, rect.left, rect.top, rect.Width(), rect.Height(), parent, id))
        return E_FAIL;
    if (m_pClientSite)
        m_pClientSite->OnInPlaceActivate(m_hWnd);
    return S_OK;
}

DWORD COleControl::GetControlFlags() { return clipPaintDC; }

HRESULT COleControl::Close(DWORD)
{
    if (m_hWnd)
        DestroyWindow();
    return SetClientSite(nullptr);
}

void COleControl::OnDestroy()
{
    if (m_pClientSite)
        m_pClientSite->OnInPlaceDeactivate();
    // A button still down when the window goes would otherwise count as held in the next window,
    // and ButtonDown would not capture the mouse there.
    m_nButtonState = 0;
    CWnd::OnDestroy();
}

void COleControl::OnPaint()
{
    CPaintDC dc(this);
    CRect bounds;
    GetClientRect(&bounds);
    OnDraw(&dc, bounds, CRect(dc.m_ps.rcPaint));
}

void COleControl::OnDraw(CDC*, const CRect&, const CRect&) {}

// FALSE means no answer: no site, a site without IDispatch, or a get that threw one of the two
// automation exceptions. The caller then supplies the default, as AmbientUserMode does with TRUE.
BOOL COleControl::GetAmbientProperty(DISPID dispid, VARTYPE vt, void* value)
{
    void* ambient = nullptr;
    if (!m_pClientSite || FAILED(m_pClientSite->QueryInterface(IID_IDispatch, &ambient)))
        return FALSE;
    const COleDispatchDriver host(static_cast<IDispatch*>(ambient));
    try {
        host.GetProperty(dispid, vt, value);
    } catch (const COleException&) {
        return FALSE;
    } catch (const COleDispatchException&) {
        return FALSE;
    }
    return TRUE;
}

BOOL COleControl::AmbientUserMode()
{
    BOOL userMode = TRUE;
    return GetAmbientProperty(DISPID_AMBIENT_USERMODE, VT_BOOL, &userMode) ? userMode : TRUE;
}

void COleControl::BoundPropertyChanged(DISPID dispid)
{
    // Without a point no host has asked for one, so there is no sink to tell.
    if (m_pNotifyPoint)
        m_pNotifyPoint->ForEachSink<IPropertyNotifySink>([dispid](IPropertyNotifySink* sink) { sink->OnChanged(dispid); });
}

// ---------------------------------------------------------------------------
// Persistence

HRESULT COleControl::Exchange(IPropertyBag* bag, BOOL loading)
{
    // No exception may cross into the host, which may be another module.
    try {
        if (loading && !bag) {
            OnResetState();
        } else {
            CPropExchange exchange(bag, loading);
            DoPropExchange(&exchange);
        }
    } catch (...) {
        // This describes the exception being handled, so it belongs inside the catch block. A zero
        // code, which would read as S_OK, becomes DISP_E_EXCEPTION.
        const COleDispatchException error = AfxCurrentDispatchException();
        return error.m_scError ? error.m_scError : DISP_E_EXCEPTION;
    }
    return S_OK;
}

HRESULT COleControl::InitNew()
{
    const HRESULT hr = Exchange(nullptr, TRUE);
    // Fresh defaults count as unchanged for IsDirty; after a failure the flag stays as the
    // exchange left it.
    if (SUCCEEDED(hr))
        SetModifiedFlag(FALSE);
    return hr;
}

HRESULT COleControl::Load(IPropertyBag* bag)
{
    if (!bag)
        return E_POINTER;
    const HRESULT hr = Exchange(bag, TRUE);
    if (SUCCEEDED(hr))
        SetModifiedFlag(FALSE);
    return hr;
}

HRESULT COleControl::Save(IPropertyBag* bag, BOOL clearDirty, BOOL)
{
    if (!bag)
        return E_POINTER;
    const HRESULT hr = Exchange(bag, FALSE);
    if (SUCCEEDED(hr) && clearDirty)
        SetModifiedFlag(FALSE);
    return hr;
}

HRESULT COleControl::IsDirty() { return m_bModified ? S_OK : S_FALSE; }

HRESULT COleControl::GetDisplayString(DISPID dispid, BSTR* text)
{
    if (!text)
        return E_POINTER;
    *text = nullptr;
    CString value;
    if (!OnGetDisplayString(dispid, value))
        return S_FALSE;
    *text = platform::com::BstrFromCString(value.view());
    return *text ? S_OK : E_OUTOFMEMORY;
}

HRESULT COleControl::GetPredefinedStrings(DISPID dispid, SAFEARRAY** strings, SAFEARRAY** cookies)
{
    if (!strings || !cookies)
        return E_POINTER;
    *strings = nullptr;
    *cookies = nullptr;
    CStringArray texts;
    CDWordArray values;
    if (!OnGetPredefinedStrings(dispid, &texts, &values))
        return S_FALSE;
    // The shorter list sets the length, since both arrays are paired by index: three texts and two
    // cookies give two entries.
    const auto count = static_cast<ULONG>(std::min(texts.GetSize(), values.GetSize()));
    SAFEARRAY* textArray = SafeArrayCreateVector(VT_BSTR, 0, count);
    SAFEARRAY* cookieArray = SafeArrayCreateVector(VT_I4, 0, count);
    for (LONG i = 0; textArray && cookieArray && i < static_cast<LONG>(count); ++i) {
        const BSTR text = platform::com::BstrFromCString(texts[i].view());
        const auto cookie = static_cast<LONG>(values[i]);
        // A string element is passed as the BSTR itself, a number by its address. The array keeps
        // its own copy, so the local string is freed in each round.
        SafeArrayPutElement(textArray, &i, text);
        SafeArrayPutElement(cookieArray, &i, &cookie);
        SysFreeString(text);
    }
    if (!textArray || !cookieArray) {
        SafeArrayDestroy(textArray);
        SafeArrayDestroy(cookieArray);
        return E_OUTOFMEMORY;
    }
    *strings = textArray;
    *cookies = cookieArray;
    return S_OK;
}

HRESULT COleControl::GetPredefinedValue(DISPID dispid, DWORD cookie, VARIANT* value)
{
    if (!value)
        return E_POINTER;
    return OnGetPredefinedValue(dispid, cookie, value) ? S_OK : E_INVALIDARG;
}

BOOL COleControl::OnGetDisplayString(DISPID, CString&) { return FALSE; }

BOOL COleControl::OnGetPredefinedStrings(DISPID, CStringArray*, CDWordArray*) { return FALSE; }

BOOL COleControl::OnGetPredefinedValue(DISPID, DWORD, VARIANT*) { return FALSE; }

void COleControl::OnResetState()
{
    // Loading without a bag gives the properties their defaults, so those named in DoPropExchange
    // serve here too.
    CPropExchange reset(nullptr, TRUE);
    DoPropExchange(&reset);
}

BOOL COleControl::ExchangeVersion(CPropExchange* pPX, DWORD dwVersionDefault, BOOL bConvert)
{
    // Data that was never loaded is of the current version.
    if (m_dwVersionLoaded == 0)
        m_dwVersionLoaded = dwVersionDefault;
    return pPX->ExchangeVersion(m_dwVersionLoaded, dwVersionDefault, bConvert);
}

void COleControl::DoPropExchange(CPropExchange* pPX)
{
    // A stock property is exchanged when the class's dispatch map lists it. The PX_ calls work on
    // the members directly, past the setters, so loading neither marks the control modified nor
    // tells the sinks from here.
    const CDispatchMap* members = GetDispatchMap();
    if (members->Find(DISPID_APPEARANCE))
        PX_Short(pPX, "Appearance", m_nAppearance, 1);
    if (members->Find(DISPID_BORDERSTYLE))
        PX_Short(pPX, "BorderStyle", m_nBorderStyle, 0);
    if (members->Find(DISPID_ENABLED))
        PX_Bool(pPX, "Enabled", m_bEnabled, TRUE);
    if (!pPX->IsLoading())
        return;
    // Stored values the properties refuse take the defaults.
    if (!IsStockChoice(m_nAppearance))
        m_nAppearance = 1;
    // So a stored BorderStyle of 5 loads as 0, and an Appearance of 5 as 1.
    if (!IsStockChoice(m_nBorderStyle))
        m_nBorderStyle = 0;
    // The setters were passed by, so a window that already exists is brought in line here.
    if (m_hWnd) {
        EnableWindow(m_bEnabled);
        Invalidate();
    }
}

// ---------------------------------------------------------------------------
// Stock properties

void COleControl::StockPropertyChanged(DISPID dispid)
{
    // Called once the member holds the new value, so a sink that reads the property back gets that
    // value.
    if (m_hWnd)
        Invalidate();
    SetModifiedFlag();
    BoundPropertyChanged(dispid);
}

void COleControl::SetAppearance(SHORT appearance)
{
    // A bad value is refused before anything changes, as ThrowError leaves by an exception.
    // Setting the present value again neither marks the control modified nor tells the sinks.
    if (!IsStockChoice(appearance))
        ThrowError(CTL_E_INVALIDPROPERTYVALUE);
    if (appearance == m_nAppearance)
        return;
    m_nAppearance = appearance;
    StockPropertyChanged(DISPID_APPEARANCE);
}

void COleControl::SetBorderStyle(SHORT borderStyle)
{
    if (!IsStockChoice(borderStyle))
        ThrowError(CTL_E_INVALIDPROPERTYVALUE);
    if (borderStyle == m_nBorderStyle)
        return;
    m_nBorderStyle = borderStyle;
    StockPropertyChanged(DISPID_BORDERSTYLE);
}

void COleControl::SetEnabled(BOOL enabled)
{
    // A caller may pass a nonzero value other than TRUE, such as -1; brought to TRUE first, it
    // compares as the same state.
    enabled = enabled ? TRUE : FALSE;
    if (enabled == m_bEnabled)
        return;
    m_bEnabled = enabled;
    // The window follows first, so that OnEnabledChanged and the sinks meet it in its new state.
    if (m_hWnd)
        EnableWindow(m_bEnabled);
    SetModifiedFlag();
    OnEnabledChanged();
    BoundPropertyChanged(DISPID_ENABLED);
}

void COleControl::OnEnabledChanged()
{
    if (m_hWnd)
        Invalidate();
}

// ---------------------------------------------------------------------------
// Stock events

BOOL COleControl::HasStockEvent(DISPID dispid) const
{
    // A class without an event map has no stock events, and the Fire methods then do nothing.
    const CDispatchMap* events = GetEventMap();
    return events && events->Find(dispid);
}

void COleControl::FireMouseDown(SHORT button, SHORT shift, OLE_XPOS_PIXELS x, OLE_YPOS_PIXELS y)
{
    if (HasStockEvent(DISPID_MOUSEDOWN))
        FireEvent(DISPID_MOUSEDOWN, VTS_I2 VTS_I2 VTS_I4 VTS_I4, button, shift, x, y);
}

void COleControl::FireMouseUp(SHORT button, SHORT shift, OLE_XPOS_PIXELS x, OLE_YPOS_PIXELS y)
{
    if (HasStockEvent(DISPID_MOUSEUP))
        FireEvent(DISPID_MOUSEUP, VTS_I2 VTS_I2 VTS_I4 VTS_I4, button, shift, x, y);
}

void COleControl::FireMouseMove(SHORT button, SHORT shift, OLE_XPOS_PIXELS x, OLE_YPOS_PIXELS y)
{
    if (HasStockEvent(DISPID_MOUSEMOVE))
        FireEvent(DISPID_MOUSEMOVE, VTS_I2 VTS_I2 VTS_I4 VTS_I4, button, shift, x, y);
}

void COleControl::FireDblClick()
{
    if (HasStockEvent(DISPID_DBLCLICK))
        FireEvent(DISPID_DBLCLICK, VTS_NONE);
}

void COleControl::ButtonDown(SHORT button, CPoint point, bool doubleClick)
{
    // The first button down takes the capture, so that moves and the release reach the control
    // even outside its window.
    if (m_nButtonState == 0)
        SetCapture();
    m_nButtonState |= button;
    if (doubleClick)
        FireDblClick();
    else
        FireMouseDown(button, ShiftState(), point.x, point.y);
    Default();
}

void COleControl::ButtonUp(SHORT button, CPoint point)
{
    // The capture stays until the last button is up: left down, right down, left up leaves
    // RIGHT_BUTTON set and the mouse still captured. It is released before the event is fired, and
    // not at all if another window has taken it.
    m_nButtonState &= ~button;
    if (m_nButtonState == 0 && GetCapture() == this)
        ReleaseCapture();
    FireMouseUp(button, ShiftState(), point.x, point.y);
    Default();
}

void COleControl::OnLButtonDown(UINT, CPoint point) { ButtonDown(LEFT_BUTTON, point); }
void COleControl::OnLButtonUp(UINT, CPoint point) { ButtonUp(LEFT_BUTTON, point); }
void COleControl::OnLButtonDblClk(UINT, CPoint point) { ButtonDown(LEFT_BUTTON, point, true); }
void COleControl::OnRButtonDown(UINT, CPoint point) { ButtonDown(RIGHT_BUTTON, point); }
void COleControl::OnRButtonUp(UINT, CPoint point) { ButtonUp(RIGHT_BUTTON, point); }
// A double click of the right or middle button is fired as another MouseDown; DblClick is kept for
// the left button.
void COleControl::OnRButtonDblClk(UINT, CPoint point) { ButtonDown(RIGHT_BUTTON, point); }
void COleControl::OnMButtonDown(UINT, CPoint point) { ButtonDown(MIDDLE_BUTTON, point); }
void COleControl::OnMButtonUp(UINT, CPoint point) { ButtonUp(MIDDLE_BUTTON, point); }
void COleControl::OnMButtonDblClk(UINT, CPoint point) { ButtonDown(MIDDLE_BUTTON, point); }

void COleControl::OnMouseMove(UINT, CPoint point)
{
    // The buttons come from m_nButtonState, not from the message, so a button pressed outside the
    // control is not reported.
    FireMouseMove(m_nButtonState, ShiftState(), point.x, point.y);
    Default();
}
