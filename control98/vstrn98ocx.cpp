// The map control module's one application object and its self-registration:
// the type library first, then every class of the module through its
// factory. A registry that cannot be written fails the registration with
// the step's error; what an earlier step wrote stays.

#include "kivcontrolmodule.h"

#include "platform/com/selfregistration.h"
#include "resources/vstrn98ocx/controlguids.h"

namespace {

constexpr const char* kTypeLibDescription = "Vistrano98 Control module";

control98::CKivControlModule theModule;
CControlModuleLifetime theLifetime(theModule);

} // namespace

STDAPI DllRegisterServer() { return AfxRegisterServer(LIBID_Vistrano98ControlLib, kTypeLibDescription, 1, 0); }

STDAPI DllUnregisterServer() { return AfxUnregisterServer(LIBID_Vistrano98ControlLib, 1, 0); }
