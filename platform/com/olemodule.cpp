/*
 * Answers class-object and unload requests from one module's state. AfxDllGetClassObject looks the
 * class identifier up among the listed factories and asks the match for the interface, while
 * AfxDllCanUnloadNow returns S_OK only when the lock count is zero. The list holds plain pointers
 * and does not own the factories.
 */
#include "olemodule.h"

#include "objectfactory.h"

#include <algorithm>
#include <dlfcn.h>
#include <filesystem>
#include <system_error>

namespace {

std::string PathOfModule(const void* addressInModule)
{
    Dl_info info{};
    std::string path;
    // Without a file name from dladdr, the link to the running program's own file is resolved
    // instead.
    if (::dladdr(addressInModule, &info) && info.dli_fname && *info.dli_fname)
        path = info.dli_fname;
    else
        path = "/proc/self/exe";
    std::error_code error;
    const std::filesystem::path resolved = path == "/proc/self/exe" ? std::filesystem::read_symlink(path, error)
                                                                     : std::filesystem::absolute(path, error);
    // The calls above report failure through the error code, and the unresolved path is then
    // returned.
    return error ? path : resolved.string();
}

} // namespace

COleModuleState::COleModuleState(const CModuleState& module, const void* addressInModule)
    : m_module(module), m_strPath(PathOfModule(addressInModule))
{
}

void COleModuleState::Lock() { ++m_nLocks; }

void COleModuleState::Unlock() { --m_nLocks; }

BOOL COleModuleState::CanUnload() const { return m_nLocks.load() == 0; }

void COleModuleState::AddFactory(COleObjectFactory* factory) { m_factories.push_back(factory); }

void COleModuleState::RemoveFactory(COleObjectFactory* factory)
{
    // std::remove moves the kept pointers forward and erase drops the tail; a factory not listed
    // changes nothing.
    m_factories.erase(std::remove(m_factories.begin(), m_factories.end(), factory), m_factories.end());
}

COleObjectFactory* COleModuleState::FindFactory(REFCLSID clsid) const
{
    for (COleObjectFactory* factory : m_factories)
        if (factory->GetClassID() == clsid)
            return factory;
    return nullptr;
}

HRESULT AfxDllGetClassObject(REFCLSID clsid, REFIID iid, void** object, COleModuleState& module)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    COleObjectFactory* factory = module.FindFactory(clsid);
    if (!factory)
        return CLASS_E_CLASSNOTAVAILABLE;
    return factory->QueryInterface(iid, object);
}

HRESULT AfxDllCanUnloadNow(COleModuleState& module) { return module.CanUnload() ? S_OK : S_FALSE; }
