/*
 * Hands a page's registration or removal, as bRegister says, to the framework and returns its
 * result.
 */
#include "pageregistration.h"

#include "platform/com/registration.h"

BOOL UpdatePropertyPageRegistry(REFCLSID clsid, UINT idTypeName, BOOL bRegister)
{
    if (bRegister)
        return AfxOleRegisterPropertyPageClass(clsid, idTypeName, afxRegApartmentThreading);
    return AfxOleUnregisterClass(clsid, nullptr);
}
