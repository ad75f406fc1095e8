/*
 * Implements the COM side of an automation object on top of the maps its derived class returns.
 * Calls by name or number go straight to the dispatch map, while type information is built from
 * the same maps on request. The connection point for events is created when first asked for, and
 * events fired before that reach nobody. The module is locked from construction to destruction.
 */
#include "automationobject.h"

#include "oleexception.h"
#include "typeinfo.h"

CAutomationObject::CAutomationObject(COleModuleState& module) : m_module(module) { m_module.Lock(); }

CAutomationObject::~CAutomationObject()
{
    // The sinks go before the module may.
    m_pEventPoint.reset();
    m_module.Unlock();
}

HRESULT CAutomationObject::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // IUnknown is answered through the IDispatch base: the class has several interface bases, and
    // COM identity needs the same pointer on every query.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == GetDispatchMap()->m_iid) {
        *object = static_cast<IDispatch*>(this);
    } else if (GetEventMap()) {
        // Class information needs a class identifier as well as an event map; without events none
        // of these interfaces is offered.
        CLSID clsid;
        if (iid == IID_IConnectionPointContainer)
            *object = static_cast<IConnectionPointContainer*>(this);
        else if ((iid == IID_IProvideClassInfo || iid == IID_IProvideClassInfo2) && GetClassID(&clsid))
            *object = static_cast<IProvideClassInfo2*>(this);
    }
    if (!*object)
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG CAutomationObject::AddRef() { return ++m_nRefs; }

ULONG CAutomationObject::Release()
{
    // The new count is kept in a local because OnFinalRelease deletes the object, after which
    // m_nRefs can't be read.
    const ULONG refs = --m_nRefs;
    if (refs == 0)
        OnFinalRelease();
    return refs;
}

void CAutomationObject::OnFinalRelease() { delete this; }

IDispatch* CAutomationObject::GetIDispatch(BOOL addRef)
{
    if (addRef)
        AddRef();
    return static_cast<IDispatch*>(this);
}

HRESULT CAutomationObject::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = 1;
    return S_OK;
}

HRESULT CAutomationObject::GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info)
{
    if (!info)
        return E_POINTER;
    *info = nullptr;
    if (index != 0)
        return DISP_E_BADINDEX;
    *info = CTypeInfo::ForInterface(*GetDispatchMap(), m_module);
    return S_OK;
}

HRESULT CAutomationObject::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids)
{
    if (iid != IID_NULL)
        return DISP_E_UNKNOWNINTERFACE;
    return GetDispatchMap()->GetIDsOfNames(names, count, ids);
}

HRESULT CAutomationObject::Invoke(DISPID dispid, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params,
                                  VARIANT* result, EXCEPINFO* exceptionInfo, UINT* argumentError)
{
    if (iid != IID_NULL)
        return DISP_E_UNKNOWNINTERFACE;
    // The object is passed as CAutomationObject because the DISP_ macros build their entries for
    // that base type.
    return GetDispatchMap()->Invoke(static_cast<CAutomationObject*>(this), dispid, flags, params, result,
                                    exceptionInfo, argumentError);
}

CConnectionPoint* CAutomationObject::EventPoint()
{
    // Later calls return the same point; a class without an event map gets null.
    if (!m_pEventPoint && GetEventMap())
        m_pEventPoint = std::make_unique<CConnectionPoint>(*this, GetEventMap()->m_iid);
    return m_pEventPoint.get();
}

HRESULT CAutomationObject::FindConnectionPoint(REFIID iid, IConnectionPoint** point)
{
    if (!point)
        return E_POINTER;
    *point = nullptr;
    CConnectionPoint* events = EventPoint();
    // A point exists only when there is an event map, so the map can be used in the second test.
    if (!events || iid != GetEventMap()->m_iid)
        return CONNECT_E_NOCONNECTION;
    events->AddRef();
    *point = events;
    return S_OK;
}

HRESULT CAutomationObject::GetClassInfo(ITypeInfo** info)
{
    if (!info)
        return E_POINTER;
    *info = nullptr;
    CLSID clsid;
    if (!GetClassID(&clsid))
        return E_NOTIMPL;
    *info = CTypeInfo::ForClass(clsid, *GetDispatchMap(), GetEventMap(), m_module);
    return S_OK;
}

HRESULT CAutomationObject::GetGUID(DWORD kind, GUID* guid)
{
    if (!guid)
        return E_POINTER;
    *guid = GUID_NULL;
    if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID || !GetEventMap())
        return E_INVALIDARG;
    *guid = GetEventMap()->m_iid;
    return S_OK;
}

const CDispatchMap* CAutomationObject::GetEventMap() const { return nullptr; }

BOOL CAutomationObject::GetClassID(CLSID* clsid) const { return FALSE; }

void CAutomationObject::FireEventV(DISPID dispid, DISPPARAMS* params)
{
    // Firing does not create the point: while there is none, no sink can have been advised on it.
    if (m_pEventPoint)
        m_pEventPoint->Fire(dispid, params);
}

void CAutomationObject::SetNotSupported() { ThrowError(CTL_E_SETNOTSUPPORTED); }

void CAutomationObject::ThrowError(SCODE sc, LPCTSTR description, UINT helpID)
{
    // The constructor is given only the text, the help number and a zero code, so the SCODE is set
    // separately before the throw.
    COleDispatchException error(description, helpID, 0);
    error.m_scError = sc;
    throw error;
}
