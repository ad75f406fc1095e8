#include "cocreate.h"

#include "classesroot.h"

#include "platform/files/nativepath.h"
#include "platform/text/cp932.h"

#include <algorithm>
#include <dlfcn.h>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

using PfnDllGetClassObject = HRESULT (*)(REFCLSID, REFIID, void**);
using PfnDllCanUnloadNow = HRESULT (*)();

struct LoadedModule {
    void* handle;
    PfnDllGetClassObject getClassObject;
    PfnDllCanUnloadNow canUnloadNow; // null: the module stays
};

// Modules may be called into while the lock is held (loading runs their
// static constructors, unloading their destructors), and those may create
// objects in turn.
std::recursive_mutex& ModulesLock()
{
    static std::recursive_mutex lock;
    return lock;
}

std::vector<LoadedModule>& Modules()
{
    static std::vector<LoadedModule> modules;
    return modules;
}

HRESULT LoadModule(const std::string& path, LoadedModule* loaded)
{
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return CO_E_DLLNOTFOUND;
    std::vector<LoadedModule>& modules = Modules();
    const auto known = std::find_if(modules.begin(), modules.end(),
                                    [&](const LoadedModule& module) { return module.handle == handle; });
    if (known != modules.end()) {
        // Loaded before: the table keeps its one reference.
        ::dlclose(handle);
        *loaded = *known;
        return S_OK;
    }
    const auto getClassObject = reinterpret_cast<PfnDllGetClassObject>(::dlsym(handle, "DllGetClassObject"));
    if (!getClassObject) {
        ::dlclose(handle);
        return CO_E_ERRORINDLL;
    }
    *loaded = {handle, getClassObject, reinterpret_cast<PfnDllCanUnloadNow>(::dlsym(handle, "DllCanUnloadNow"))};
    modules.push_back(*loaded);
    return S_OK;
}

} // namespace

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* reserved, REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!(context & CLSCTX_INPROC_SERVER))
        return REGDB_E_CLASSNOTREG;
    const std::optional<std::string> stored =
        platform::com::QueryClassesString("CLSID\\" + platform::com::GuidToString(clsid) + "\\InprocServer32");
    if (!stored || stored->empty())
        return REGDB_E_CLASSNOTREG;
    // Empty when the stored path names a drive the drive table lacks.
    const std::string path = platform::files::NativePath(*stored);
    if (path.empty())
        return CO_E_DLLNOTFOUND;
    // Held while the module is asked, so that it is not unloaded meanwhile;
    // the factory it gives holds it from then on.
    const std::lock_guard<std::recursive_mutex> guard(ModulesLock());
    LoadedModule module{};
    if (HRESULT hr = LoadModule(path, &module); FAILED(hr))
        return hr;
    return module.getClassObject(clsid, iid, object);
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    void* factory = nullptr;
    if (HRESULT hr = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, &factory); FAILED(hr))
        return hr;
    auto* classFactory = static_cast<IClassFactory*>(factory);
    const HRESULT hr = classFactory->CreateInstance(outer, iid, object);
    classFactory->Release();
    return hr;
}

HRESULT CLSIDFromProgID(LPCOLESTR progID, LPCLSID clsid)
{
    if (!progID || !clsid)
        return E_INVALIDARG;
    const std::string name = platform::text::Utf16ToCp932(progID);
    const std::optional<std::string> text =
        name.empty() ? std::nullopt : platform::com::QueryClassesString(name + "\\CLSID");
    const std::optional<GUID> guid = text ? platform::com::GuidFromString(*text) : std::nullopt;
    if (!guid)
        return CO_E_CLASSSTRING;
    *clsid = *guid;
    return S_OK;
}

void CoFreeUnusedLibraries()
{
    const std::lock_guard<std::recursive_mutex> guard(ModulesLock());
    std::vector<LoadedModule>& modules = Modules();
    std::vector<void*> unused;
    for (auto it = modules.begin(); it != modules.end();) {
        if (it->canUnloadNow && it->canUnloadNow() == S_OK) {
            unused.push_back(it->handle);
            it = modules.erase(it);
        } else {
            ++it;
        }
    }
    // Unloading runs the modules' destructors, which may touch the table.
    for (void* handle : unused)
        ::dlclose(handle);
}
