#pragma once
// Creating objects by class identifier: the class's module is found in the
// registry (HKEY_CLASSES_ROOT\CLSID\{clsid}\InprocServer32), loaded once
// per process with dlopen and asked for the class's factory through its
// exported DllGetClassObject. Loaded modules stay until
// CoFreeUnusedLibraries finds that their DllCanUnloadNow allows it.
// Safe from any thread: one lock guards the table of loaded modules.

#include "unknown.h"

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;

// REGDB_E_CLASSNOTREG when the class has no module in the registry,
// CO_E_DLLNOTFOUND when the module cannot be found or loaded (the stored
// path may be a Windows path, mapped through the drive table),
// CO_E_ERRORINDLL when it exports no DllGetClassObject; otherwise what the
// module answers.
HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* reserved, REFIID iid, void** object);
// A new object of the class through its factory.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object);
// The class a ProgID names (HKEY_CLASSES_ROOT\<ProgID>\CLSID), or
// CO_E_CLASSSTRING when it names none.
HRESULT CLSIDFromProgID(LPCOLESTR progID, LPCLSID clsid);
// Unloads every loaded module whose DllCanUnloadNow answers S_OK.
void CoFreeUnusedLibraries();
