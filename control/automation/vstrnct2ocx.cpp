// The second-edition control module's one application object, its type
// library and its self-registration: the type library, version 1.1, then
// every class of the module through its factory.

#include "kivcontrolmodule.h"
#include "vstrnct2typelib.h"

#include "platform/com/selfregistration.h"
#include "resources/vstrnct2ocx/controlguids.h"

namespace {

constexpr WORD kTypeLibMajor = 1;
constexpr WORD kTypeLibMinor = 1;

vstrnct2::CKivControlModule theModule;
CControlModuleLifetime theLifetime(theModule);
const CTypeLibDeclaration theTypeLib(vstrnct2::kVstrnMap2TypeLib);

} // namespace

STDAPI DllRegisterServer()
{
    return AfxRegisterServer(LIBID_VstrnMap2Lib, vstrnct2::kVstrnMap2TypeLib.helpString, kTypeLibMajor,
                             kTypeLibMinor);
}

STDAPI DllUnregisterServer() { return AfxUnregisterServer(LIBID_VstrnMap2Lib, kTypeLibMajor, kTypeLibMinor); }
