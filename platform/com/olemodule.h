#pragma once
// What a module (the program or a control module) keeps for the component
// layer: the count of its live objects and locks, by which it tells whether
// it can be unloaded, its class factories, and the file it was loaded from.
// Each module has its own state: AfxGetOleModuleState is hidden, so every
// module reaches its own copy, and functions that act for a module take its
// state as a default argument evaluated in the caller's module.
// The count is safe from any thread; factories are added while the module's
// static objects are built and read afterwards.

#include "guid.h"

#include "platform/core/object.h"

#include <atomic>
#include <string>
#include <vector>

class COleControlModule;
class COleObjectFactory;
struct CTypeLibTable;

class COleModuleState {
public:
    // addressInModule is any address of the module's own code.
    COleModuleState(const CModuleState& module, const void* addressInModule);
    COleModuleState(const COleModuleState&) = delete;
    COleModuleState& operator=(const COleModuleState&) = delete;

    // The module's string table and run-time classes.
    const CModuleState& GetModuleState() const { return m_module; }
    // The module's file, absolute (UTF-8).
    const std::string& GetModulePath() const { return m_strPath; }

    // Live objects and locks of the module; while there are any it stays.
    void Lock();
    void Unlock();
    BOOL CanUnload() const;

    void AddFactory(COleObjectFactory* factory);
    void RemoveFactory(COleObjectFactory* factory);
    COleObjectFactory* FindFactory(REFCLSID clsid) const;
    const std::vector<COleObjectFactory*>& GetFactories() const { return m_factories; }

    // The module's application object while it lives (COleControlModule
    // sets and clears it), else null.
    void SetControlModule(COleControlModule* app) { m_pControlModule = app; }
    COleControlModule* GetControlModule() const { return m_pControlModule; }

    // The module's type library (typelib.h), declared while its static
    // objects are built; null when it declares none.
    void SetTypeLib(const CTypeLibTable* table) { m_pTypeLib = table; }
    const CTypeLibTable* GetTypeLib() const { return m_pTypeLib; }

private:
    const CModuleState& m_module;
    std::string m_strPath;
    std::atomic<long> m_nLocks{0};
    std::vector<COleObjectFactory*> m_factories;
    COleControlModule* m_pControlModule = nullptr;
    const CTypeLibTable* m_pTypeLib = nullptr;
};

[[gnu::visibility("hidden")]] inline COleModuleState& AfxGetOleModuleState()
{
    static COleModuleState state(AfxGetModuleState(), reinterpret_cast<const void*>(&AfxGetOleModuleState));
    return state;
}

// The standard entries over the module's factories (DllGetClassObject and
// DllCanUnloadNow call these).
HRESULT AfxDllGetClassObject(REFCLSID clsid, REFIID iid, void** object,
                             COleModuleState& module = AfxGetOleModuleState());
HRESULT AfxDllCanUnloadNow(COleModuleState& module = AfxGetOleModuleState());

// The entry points every control module exports.
STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** object);
STDAPI DllCanUnloadNow();
STDAPI DllRegisterServer();
STDAPI DllUnregisterServer();
