// The map control module's one application object, its type library and its
// self-registration: the type library first, then every class of the module
// through its factory. A registry that cannot be written fails the
// registration with the step's error; what an earlier step wrote stays.

#include "kivcontrolmodule.h"

#include "controlcore/typelibenums.h"
#include "platform/com/selfregistration.h"
#include "resources/vstrn98ocx/controlguids.h"

namespace {

// The library's enumerations, which it declares without help strings;
// GetMapImageConstants listed from 6 down to 0.
constexpr CTypeLibConstant kGetMapImageConstants[] = {
    {"gmiDrawOnScaleComplete", 6},   {"gmiDrawComplete", 5},  {"gmiDrawLargeScale", 4},
    {"gmiDrawOnScaleWithSpace", 3},  {"gmiDrawWithSpace", 2}, {"gmiDrawLargeScaleWithSpace", 1},
    {"gmiNoDraw", 0},
};
constexpr CTypeLibEnum kEnums[] = {
    {"FillStyleConstants", nullptr, controlcore::kFillStyleConstants},
    {"LayerModeConstants", nullptr, controlcore::kLayerModeConstants},
    {"IntersectResults", nullptr, controlcore::kIntersectResults},
    {"GetMapImageConstants", nullptr, kGetMapImageConstants},
};
constexpr CTypeLibTable kTypeLib{"Vistrano98ControlLib", "Vistrano98 Control module", kEnums};

control98::CKivControlModule theModule;
CControlModuleLifetime theLifetime(theModule);
const CTypeLibDeclaration theTypeLib(kTypeLib);

} // namespace

STDAPI DllRegisterServer() { return AfxRegisterServer(LIBID_Vistrano98ControlLib, kTypeLib.helpString, 1, 0); }

STDAPI DllUnregisterServer() { return AfxUnregisterServer(LIBID_Vistrano98ControlLib, 1, 0); }
