#pragma once
// The test control modules and the module without entries as the tests
// find them, and what a registration tool and a check of the process do
// with a module file.

#include "platform/com/comtypes.h"

#include <dlfcn.h>
#include <string>

inline const std::string kModuleA = KIV_TESTCONTROL_A;
inline const std::string kModuleB = KIV_TESTCONTROL_B;
inline const std::string kNoEntryModule = KIV_NOENTRY_MODULE;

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
