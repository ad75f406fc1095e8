// The second-edition control module's one application object and its
// self-registration: the type library, version 1.1, then every class of
// the module through its factory.

#include "kivcontrolmodule.h"

#include "platform/com/selfregistration.h"
#include "resources/vstrnct2ocx/controlguids.h"

namespace {

constexpr const char* kTypeLibDescription = "VistranoMap2 Control module";
constexpr WORD kTypeLibMajor = 1;
constexpr WORD kTypeLibMinor = 1;

vstrnct2::CKivControlModule theModule;
CControlModuleLifetime theLifetime(theModule);

} // namespace

STDAPI DllRegisterServer()
{
    return AfxRegisterServer(LIBID_VstrnMap2Lib, kTypeLibDescription, kTypeLibMajor, kTypeLibMinor);
}

STDAPI DllUnregisterServer() { return AfxUnregisterServer(LIBID_VstrnMap2Lib, kTypeLibMajor, kTypeLibMinor); }
