// kiv_regsvr: registers control modules into the registry ($KIV_REGISTRY,
// else ~/.config/kiv/registry) as a registration tool does: loads each
// module and calls its DllRegisterServer. scripts/run registers the map
// control with it.
//
//   kiv_regsvr MODULE...

#include "platform/com/comtypes.h"

#include <cstdio>
#include <dlfcn.h>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: kiv_regsvr MODULE...\n");
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        void* module = ::dlopen(argv[i], RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            std::fprintf(stderr, "kiv_regsvr: %s cannot be loaded: %s\n", argv[i], ::dlerror());
            return 1;
        }
        const auto entry = reinterpret_cast<HRESULT (*)()>(::dlsym(module, "DllRegisterServer"));
        const HRESULT result = entry ? entry() : E_FAIL;
        ::dlclose(module);
        if (FAILED(result)) {
            std::fprintf(stderr, "kiv_regsvr: %s was not registered (0x%08X)\n", argv[i],
                         static_cast<unsigned>(result));
            return 1;
        }
    }
    return 0;
}
