// The map control module's one application object and its self-registration:
// the type library first, then every class of the module through its
// factory. A registry that cannot be written fails the registration with
// the step's error; what an earlier step wrote stays.

#include "kivcontrolmodule.h"

#include "platform/com/objectfactory.h"
#include "platform/com/registration.h"
#include "resources/vstrn98ocx/controlguids.h"

namespace {

constexpr const char* kTypeLibDescription = "Vistrano98 Control module";

control98::CKivControlModule theModule;
CControlModuleLifetime theLifetime(theModule);

} // namespace

STDAPI DllRegisterServer()
{
    if (!AfxOleRegisterTypeLib(LIBID_Vistrano98ControlLib, kTypeLibDescription, 1, 0))
        return SELFREG_E_TYPELIB;
    if (!COleObjectFactory::UpdateRegistryAll(TRUE))
        return SELFREG_E_CLASS;
    return S_OK;
}

STDAPI DllUnregisterServer()
{
    if (!AfxOleUnregisterTypeLib(LIBID_Vistrano98ControlLib, 1, 0))
        return SELFREG_E_TYPELIB;
    if (!COleObjectFactory::UpdateRegistryAll(FALSE))
        return SELFREG_E_CLASS;
    return S_OK;
}
