/*
 * Hosts a COM control inside a CWnd. The site creates the object, hands it a client site and an
 * event sink, and activates it in place; the control then reports its window through the client
 * site, and the CWnd takes on that handle and widget. Events travel from the sink through OnEvent
 * to the parent window as CN_EVENT, while property and method calls go the other way through the
 * dispatch driver. The control may hold the two helper objects longer than the site lives, so
 * DestroyControl detaches them before it drops its references.
 */
#include "controlsite.h"

#include "cocreate.h"
#include "eventsinkmap.h"
#include "iconnectionpoint.h"
#include "ipersist.h"

#include "platform/win/errorbarrier.h"
#include "platform/win/wnd.h"

#include <atomic>

namespace {

// A call's result when there is no control to call: zero, empty or null.
void ClearResult(VARTYPE vtRet, void* pvRet)
{
    // The type decides what pvRet points to: VT_BOOL means a BOOL, not a VARIANT_BOOL, and VT_BSTR
    // a CString. A VARIANT must already be initialized, since VariantClear frees what it holds.
    // For a type not listed pvRet is left untouched, so it may be null.
    switch (vtRet) {
    case VT_I2: *static_cast<SHORT*>(pvRet) = 0; break;
    case VT_I4: *static_cast<LONG*>(pvRet) = 0; break;
    case VT_BOOL: *static_cast<BOOL*>(pvRet) = FALSE; break;
    case VT_R4: *static_cast<float*>(pvRet) = 0; break;
    case VT_R8: *static_cast<double*>(pvRet) = 0; break;
    case VT_BSTR: static_cast<CString*>(pvRet)->Empty(); break;
    case VT_DISPATCH: *static_cast<IDispatch**>(pvRet) = nullptr; break;
    case VT_VARIANT: VariantClear(static_cast<VARIANT*>(pvRet)); break;
    default: break;
    }
}

} // namespace

// A COM object of the site's, which the control holds: it counts its
// references and deletes itself, and passes what it is told to the site
// until the site cuts it off. It answers IDispatch without type
// information or names, besides the interfaces Others.
template <class... Others>
class COleControlSite::CSiteObject : public IDispatch, public Others... {
public:
    explicit CSiteObject(COleControlSite& site) : m_pSite(&site) {}
    CSiteObject(const CSiteObject&) = delete;
    CSiteObject& operator=(const CSiteObject&) = delete;
    void Detach() { m_pSite = nullptr; }

    ULONG AddRef() override { return ++m_nRefs; }
    ULONG Release() override
    {
        // The new count is kept in a local because the member is gone once the object has deleted
        // itself.
        const ULONG refs = --m_nRefs;
        if (refs == 0)
            delete this;
        return refs;
    }
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }

protected:
    // Protected, so that the object can only end through Release and not by a delete from the
    // site.
    virtual ~CSiteObject() = default;

    // Answers for the interface at address, with a reference added.
    HRESULT Answer(void* address, void** object)
    {
        *object = address;
        // The address must already be cast to the interface asked for: the bases lie at different
        // places in the object, and a void pointer can't be adjusted later.
        AddRef();
        return S_OK;
    }

    COleControlSite* m_pSite;

private:
    // Starts at 1 for the site's own reference, which DestroyControl gives back.
    std::atomic<ULONG> m_nRefs{1};
};

// The site as the control sees it: its client site, and the ambient
// properties through IDispatch.
class COleControlSite::CClientSite final : public CSiteObject<IOleClientSite> {
public:
    using CSiteObject::CSiteObject;

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        // IUnknown is answered with the same pointer at each query, as COM compares objects by it.
        if (iid == IID_IUnknown || iid == IID_IOleClientSite)
            return Answer(static_cast<IOleClientSite*>(this), object);
        if (iid == IID_IDispatch)
            return Answer(static_cast<IDispatch*>(this), object);
        *object = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT OnInPlaceActivate(HWND window) override
    {
        if (m_pSite)
            m_pSite->OnInPlaceActivate(window);
        return S_OK;
    }
    HRESULT OnInPlaceDeactivate() override
    {
        if (m_pSite)
            m_pSite->OnInPlaceDeactivate();
        return S_OK;
    }
    HRESULT Invoke(DISPID dispid, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                   UINT*) override
    {
        // User mode is the one ambient property known here, and it can only be read. It is
        // answered with true: the control is running, not being designed.
        if (dispid != DISPID_AMBIENT_USERMODE || !(flags & DISPATCH_PROPERTYGET))
            return DISP_E_MEMBERNOTFOUND;
        if (result) {
            VariantInit(result);
            result->vt = VT_BOOL;
            result->boolVal = VARIANT_TRUE;
        }
        return S_OK;
    }
};

// The sink of the control's event interface.
class COleControlSite::CEventSink final : public CSiteObject<> {
public:
    CEventSink(COleControlSite& site, REFIID events) : CSiteObject(site), m_events(events) {}

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        // A connection point asks a sink for its event interface when it is advised, so that
        // identifier has to be answered too; the dispatch pointer serves for it.
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == m_events)
            return Answer(static_cast<IDispatch*>(this), object);
        *object = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT Invoke(DISPID dispid, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                   UINT* argumentError) override
    {
        // Once detached, the sink swallows late events and reports success.
        return m_pSite ? m_pSite->OnEvent(dispid, params, argumentError) : S_OK;
    }

private:
    const IID m_events;
};

COleControlSite::COleControlSite(CWnd& wndCtrl) : m_wndCtrl(wndCtrl) {}

COleControlSite::~COleControlSite() { DestroyControl(); }

HRESULT COleControlSite::CreateControl(REFCLSID clsid, const char* lpszWindowName, DWORD dwStyle, const RECT& rect,
                                       CWnd* pParentWnd, UINT nID)
{
    if (m_pObject)
        return E_UNEXPECTED;
    if (!pParentWnd || !pParentWnd->GetSafeHwnd())
        return E_INVALIDARG;
    void* object = nullptr;
    if (HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject, &object); FAILED(hr))
        return hr;
    m_pObject = static_cast<IOleObject*>(object);
    m_hWndParent = pParentWnd->GetSafeHwnd();
    m_nID = nID;
    void* dispatch = nullptr;
    // The driver takes over the reference that QueryInterface added. A control without IDispatch
    // is still created, with no driver attached.
    if (SUCCEEDED(m_pObject->QueryInterface(IID_IDispatch, &dispatch)))
        m_dispDriver.AttachDispatch(static_cast<IDispatch*>(dispatch), TRUE);
    m_pClientSite = new CClientSite(*this);
    m_pObject->SetClientSite(m_pClientSite);
    // Connected before the control starts, so that the host hears what it
    // tells while starting (that it is ready).
    ConnectEvents();
    // Nothing was saved for it: the control starts from its defaults.
    void* persist = nullptr;
    // Required: if the control lacks this interface, hr keeps the failure, the activation is
    // skipped and the control is destroyed below.
    HRESULT hr = m_pObject->QueryInterface(IID_IPersistPropertyBag, &persist);
    if (SUCCEEDED(hr)) {
        hr = static_cast<IPersistPropertyBag*>(persist)->InitNew();
        static_cast<IPersistPropertyBag*>(persist)->Release();
    }
    if (SUCCEEDED(hr))
        hr = m_pObject->DoVerb(OLEIVERB_INPLACEACTIVATE, m_hWndParent, nID, &rect);
    // The handle is set by OnInPlaceActivate, which the control calls through its client site
    // during the verb. A verb that succeeds without reporting a known window counts as a failure.
    if (SUCCEEDED(hr) && !m_wndCtrl.m_hWnd)
        hr = E_FAIL;
    if (FAILED(hr)) {
        DestroyControl();
        return hr;
    }
    if (lpszWindowName)
        m_wndCtrl.SetWindowText(lpszWindowName);
    if (dwStyle & WS_VISIBLE)
        m_wndCtrl.ShowWindow(SW_SHOW);
    return S_OK;
}

// Asks the control for its default event interface, finds the connection point for it and advises
// a sink there. A failure at any step leaves the control running without events and isn't reported
// to CreateControl.
void COleControlSite::ConnectEvents()
{
    // A control without events has no event interface to connect to.
    void* answer = nullptr;
    GUID events{};
    if (FAILED(m_pObject->QueryInterface(IID_IProvideClassInfo2, &answer)))
        return;
    auto* classInfo = static_cast<IProvideClassInfo2*>(answer);
    const HRESULT known = classInfo->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &events);
    classInfo->Release();
    if (FAILED(known) || FAILED(m_pObject->QueryInterface(IID_IConnectionPointContainer, &answer)))
        return;
    auto* container = static_cast<IConnectionPointContainer*>(answer);
    IConnectionPoint* point = nullptr;
    const HRESULT found = container->FindConnectionPoint(events, &point);
    container->Release();
    if (FAILED(found))
        return;
    m_pEventSink = new CEventSink(*this, events);
    // After a refusal the sink stays in m_pEventSink until DestroyControl releases it;
    // m_pEventPoint stays null, so nothing is unadvised then.
    if (FAILED(point->Advise(m_pEventSink, &m_dwEventCookie))) {
        point->Release();
        return;
    }
    m_pEventPoint = point;
}

// Takes the control down in the reverse direction: events first, so that closing raises none in
// the host, then the control, then the client site. It does nothing without a control, so the
// destructor may call it again after a failed creation.
void COleControlSite::DestroyControl()
{
    if (!m_pObject)
        return;
    if (m_pEventPoint) {
        m_pEventPoint->Unadvise(m_dwEventCookie);
        m_pEventPoint->Release();
        m_pEventPoint = nullptr;
    }
    if (m_pEventSink) {
        m_pEventSink->Detach();
        m_pEventSink->Release();
        m_pEventSink = nullptr;
    }
    m_dispDriver.ReleaseDispatch();
    IOleObject* object = m_pObject;
    // Cleared before Close, so that a call back into DestroyControl while the control closes
    // returns at once.
    m_pObject = nullptr;
    // The control's window goes here, and the control lets go of its site.
    object->Close(OLECLOSE_NOSAVE);
    // Detached only after Close, so that the control can still report its deactivation while
    // closing.
    m_pClientSite->Detach();
    m_pClientSite->Release();
    m_pClientSite = nullptr;
    // Called directly as well, in case the control didn't report it; clearing twice does no harm.
    OnInPlaceDeactivate();
    object->Release();
}

void COleControlSite::OnInPlaceActivate(HWND window)
{
    // A handle with no CWnd behind it is ignored, which leaves m_hWnd zero and makes CreateControl
    // fail.
    const CWnd* control = CWnd::FromHandle(window);
    if (!control)
        return;
    m_wndCtrl.m_hWnd = window;
    m_wndCtrl.m_pWidget = control->GetWidget();
}

void COleControlSite::OnInPlaceDeactivate()
{
    m_wndCtrl.m_hWnd = 0;
    m_wndCtrl.m_pWidget = nullptr;
}

HRESULT COleControlSite::OnEvent(DISPID dispid, DISPPARAMS* params, UINT* argumentError)
{
    // Looked up by handle for each event instead of keeping a pointer, so a parent that is no
    // longer found just means the event is dropped.
    CWnd* parent = CWnd::FromHandle(m_hWndParent);
    if (!parent)
        return S_OK;
    AFX_EVENT event{dispid, params, argumentError, S_OK};
    // No exception of the host's handlers crosses into the control: the
    // host's user is told, the control only learns that the handler failed.
    if (!AfxCallHandler([&] { parent->OnCmdMsg(m_nID, CN_EVENT, &event, nullptr); }))
        return DISP_E_EXCEPTION;
    // Starts as S_OK and changes only if a handler sets it, so an event nobody handles also counts
    // as a success.
    return event.m_hResult;
}

// ---------------------------------------------------------------------------
// The window object that holds the control

BOOL CWnd::CreateControl(REFCLSID clsid, const char* lpszWindowName, DWORD dwStyle, const RECT& rect,
                         CWnd* pParentWnd, UINT nID)
{
    if (m_pWidget || m_pCtrlSite)
        return FALSE;
    // Stored before the control starts, so that m_pCtrlSite is already set when events arrive
    // during the start.
    m_pCtrlSite = std::make_unique<COleControlSite>(*this);
    if (FAILED(m_pCtrlSite->CreateControl(clsid, lpszWindowName, dwStyle, rect, pParentWnd, nID))) {
        m_pCtrlSite.reset();
        return FALSE;
    }
    return TRUE;
}

IUnknown* CWnd::GetControlUnknown() const { return m_pCtrlSite ? m_pCtrlSite->GetControlUnknown() : nullptr; }

void CWnd::GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const
{
    CDispArgs none(VTS_NONE);
    InvokeHelperV(dwDispID, DISPATCH_PROPERTYGET, vtProp, pvProp, none);
}

void CWnd::InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, CDispArgs& arguments) const
{
    // Without a control the call does not fail: the caller gets a cleared result.
    if (!GetControlUnknown()) {
        ClearResult(vtRet, pvRet);
        return;
    }
    m_pCtrlSite->GetDispatchDriver().InvokeHelperV(dwDispID, wFlags, vtRet, pvRet, arguments);
}
