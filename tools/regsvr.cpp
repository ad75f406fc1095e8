// kiv_regsvr: registers control modules into the registry ($KIV_REGISTRY,
// else ~/.config/kiv/registry) as a registration tool does: loads each
// module and calls its DllRegisterServer, or with -u its
// DllUnregisterServer. scripts/run registers the map controls with it.
//
//   kiv_regsvr [-u] MODULE...

#include "platform/com/comtypes.h"

#include <cstdio>
#include <cstring>
#include <dlfcn.h>

int main(int argc, char** argv)
{
    const bool unregister = argc > 1 && std::strcmp(argv[1], "-u") == 0;
    const int first = unregister ? 2 : 1;
    if (argc <= first) {
        std::fprintf(stderr, "usage: kiv_regsvr [-u] MODULE...\n");
        return 2;
    }
    const char* entryName = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    for (int i = first; i < argc; ++i) {
        void* module = ::dlopen(argv[i], RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            std::fprintf(stderr, "kiv_regsvr: %s cannot be loaded: %s\n", argv[i], ::dlerror());
            return 1;
        }
        const auto entry = reinterpret_cast<HRESULT (*)()>(::dlsym(module, entryName));
        const HRESULT result = entry ? entry() : E_FAIL;
        ::dlclose(module);
        if (FAILED(result)) {
            std::fprintf(stderr, "kiv_regsvr: %s failed in %s (0x%08X)\n", argv[i], entryName,
                         static_cast<unsigned>(result));
            return 1;
        }
    }
    return 0;
}
