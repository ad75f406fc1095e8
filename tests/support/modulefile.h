#pragma once
// What a registration tool and a check of the process do with a module
// file: call one of its exported entries, and tell whether it is loaded.

#include "platform/com/comtypes.h"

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
