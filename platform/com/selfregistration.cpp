/*
 * Runs the type library step and then the class step, stopping at the first failure and giving
 * each its own result code.
 */
#include "selfregistration.h"

#include "objectfactory.h"
#include "registration.h"

HRESULT AfxRegisterServer(REFGUID tlid, LPCTSTR description, WORD wVerMajor, WORD wVerMinor,
                          COleModuleState& module)
{
    if (!AfxOleRegisterTypeLib(tlid, description, wVerMajor, wVerMinor, module))
        return SELFREG_E_TYPELIB;
    // The type library's transaction is already committed here, so a failing class cannot roll it
    // back.
    if (!COleObjectFactory::UpdateRegistryAll(TRUE, module))
        return SELFREG_E_CLASS;
    return S_OK;
}

HRESULT AfxUnregisterServer(REFGUID tlid, WORD wVerMajor, WORD wVerMinor, COleModuleState& module)
{
    if (!AfxOleUnregisterTypeLib(tlid, wVerMajor, wVerMinor))
        return SELFREG_E_TYPELIB;
    if (!COleObjectFactory::UpdateRegistryAll(FALSE, module))
        return SELFREG_E_CLASS;
    return S_OK;
}
