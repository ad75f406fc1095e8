#pragma once
// What a registration tool and a check of the process do with a control
// module's file, and HKEY_CLASSES_ROOT read and written directly, not
// through the code under test: for the tests of control modules.

#include "controlcore/module/moduleprobe_ids.h"

#include "platform/com/cocreate.h"
#include "platform/com/guid.h"
#include "platform/com/idispatch.h"
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <string>

// Calls an exported entry as a registration tool does: load, call, unload.
inline HRESULT CallEntry(const std::string& path, const char* entry)
{
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return E_FAIL;
    const auto function = reinterpret_cast<HRESULT (*)()>(::dlsym(handle, entry));
    const HRESULT hr = function ? function() : E_FAIL;
    ::dlclose(handle);
    return hr;
}

inline bool IsLoaded(const std::string& path)
{
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        ::dlclose(handle);
    return handle != nullptr;
}

// A key's default value (name null) or a named string value; "<no key>"
// and "<no value>" when missing.
inline std::string ClassesValue(const std::string& key, const char* name = nullptr)
{
    HKEY opened = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return "<no key>";
    char data[512] = {};
    DWORD size = sizeof data;
    DWORD type = 0;
    const LONG result = RegQueryValueEx(opened, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(opened);
    return result == ERROR_SUCCESS && type == REG_SZ ? std::string(data) : "<no value>";
}

inline bool ClassesKeyExists(const std::string& key) { return ClassesValue(key) != "<no key>"; }

inline void WriteClassesValue(const std::string& key, const std::string& value)
{
    HKEY created = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                             nullptr, &created, nullptr),
              ERROR_SUCCESS);
    RegSetValueEx(created, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                  static_cast<DWORD>(value.size() + 1));
    RegCloseKey(created);
}

inline std::string ClassKey(REFCLSID clsid) { return "CLSID\\" + platform::com::GuidToString(clsid); }

// Loads the module of the control's class as a host does, by its class
// identifier, and asks that loaded module (not the registry) for its module
// probe, which the module never registers. The control's
// class factory goes to the caller, whose reference keeps the module loaded.
inline void LoadModuleProbe(REFCLSID controlClass, IClassFactory** factory, IDispatch** probe)
{
    void* found = nullptr;
    ASSERT_EQ(CoGetClassObject(controlClass, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, &found), S_OK);
    *factory = static_cast<IClassFactory*>(found);
    const std::string file = ClassesValue(ClassKey(controlClass) + "\\InprocServer32");
    void* module = ::dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(module, nullptr) << "the class's module is not the one loaded";
    const auto getClassObject =
        reinterpret_cast<HRESULT (*)(REFCLSID, REFIID, void**)>(::dlsym(module, "DllGetClassObject"));
    void* probeFactory = nullptr;
    const HRESULT hr = getClassObject(CLSID_KivModuleProbe, IID_IClassFactory, &probeFactory);
    ::dlclose(module);
    ASSERT_EQ(hr, S_OK);
    void* object = nullptr;
    EXPECT_EQ(static_cast<IClassFactory*>(probeFactory)->CreateInstance(nullptr, IID_IDispatch, &object), S_OK);
    static_cast<IClassFactory*>(probeFactory)->Release();
    *probe = static_cast<IDispatch*>(object);
}
