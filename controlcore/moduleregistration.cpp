/*
 * Registers or removes a control or a property page as bRegister says, each through one framework
 * routine whose result is returned unchanged. The functions add only the fixed choices: apartment
 * threading and, for a control, its status bits.
 */
#include "moduleregistration.h"

#include "platform/com/registration.h"

namespace {

// Activate when visible, set the client site first, inside-out, can't link
// inside, recompose on resize.
constexpr DWORD kControlMiscStatus = 0x20191;

} // namespace

BOOL UpdateControlRegistry(REFCLSID clsid, LPCTSTR progID, UINT idTypeName, UINT idBitmap, REFGUID tlid,
                           WORD wVerMajor, WORD wVerMinor, BOOL bRegister)
{
    if (bRegister)
        return AfxOleRegisterControlClass(clsid, progID, idTypeName, idBitmap, afxRegApartmentThreading,
                                          kControlMiscStatus, tlid, wVerMajor, wVerMinor);
    return AfxOleUnregisterClass(clsid, progID);
}

BOOL UpdatePropertyPageRegistry(REFCLSID clsid, UINT idTypeName, BOOL bRegister)
{
    if (bRegister)
        return AfxOleRegisterPropertyPageClass(clsid, idTypeName, afxRegApartmentThreading);
    // A page is registered without a ProgID, so there is none to hand over.
    return AfxOleUnregisterClass(clsid, nullptr);
}
