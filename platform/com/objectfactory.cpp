/*
 * Creates a class's objects on request and ties the factory to its module. Construction enters the
 * factory in the module's list, which UpdateRegistryAll walks, and destruction takes it out.
 * AddRef, Release and LockServer act on the module's lock instead of a count of their own, so each
 * Lock needs its Unlock.
 */
#include "objectfactory.h"

#include "platform/core/exceptions.h"

#include <new>

COleObjectFactory::COleObjectFactory(REFCLSID clsid, PfnCreateObject create, LPCTSTR progID,
                                     COleModuleState& module)
    : m_module(module), m_clsid(clsid), m_pfnCreate(create), m_strProgID(progID)
{
    m_module.AddFactory(this);
}

COleObjectFactory::~COleObjectFactory() { m_module.RemoveFactory(this); }

HRESULT COleObjectFactory::QueryInterface(REFIID iid, void** object)
{
    return QuerySingleInterface(static_cast<IClassFactory*>(this), IID_IClassFactory, iid, object);
}

// The factory is a static object and is never deleted; a reference to it
// holds its module instead, so that the code it points into stays loaded.
ULONG COleObjectFactory::AddRef()
{
    m_module.Lock();
    return 2;
}

ULONG COleObjectFactory::Release()
{
    m_module.Unlock();
    return 1;
}

HRESULT COleObjectFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    IUnknown* created = nullptr;
    // Running out of memory, in either exception type, becomes E_OUTOFMEMORY; other standard
    // exceptions become E_FAIL.
    try {
        created = m_pfnCreate();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const CMemoryException&) {
        return E_OUTOFMEMORY;
    } catch (const std::exception&) {
        return E_FAIL;
    }
    if (!created)
        return E_OUTOFMEMORY;
    // The creator's reference is dropped either way: on success the caller's from QueryInterface
    // remains, on failure the new object goes with it.
    const HRESULT hr = created->QueryInterface(iid, object);
    created->Release();
    return hr;
}

HRESULT COleObjectFactory::LockServer(BOOL lock)
{
    if (lock)
        m_module.Lock();
    else
        m_module.Unlock();
    return S_OK;
}

BOOL COleObjectFactory::UpdateRegistryAll(BOOL bRegister, COleModuleState& module)
{
    for (COleObjectFactory* factory : module.GetFactories())
        if (!factory->UpdateRegistry(bRegister))
            return FALSE;
    return TRUE;
}
