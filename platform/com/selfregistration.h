#pragma once
// The two self-registration entry points of a control module, the same for
// every module: its type library first, then every class of the module
// through its factory. Each answers S_OK, SELFREG_E_TYPELIB when the type
// library's step fails or SELFREG_E_CLASS when a class's does, so that a
// registry that cannot be written never reports success; what an earlier
// step wrote stays.
//
//   STDAPI DllRegisterServer() { return AfxRegisterServer(LIBID_MyLib, "My module", 1, 0); }
//   STDAPI DllUnregisterServer() { return AfxUnregisterServer(LIBID_MyLib, 1, 0); }

#include "olemodule.h"

HRESULT AfxRegisterServer(REFGUID tlid, LPCTSTR description, WORD wVerMajor, WORD wVerMinor,
                          COleModuleState& module = AfxGetOleModuleState());
HRESULT AfxUnregisterServer(REFGUID tlid, WORD wVerMajor, WORD wVerMinor,
                            COleModuleState& module = AfxGetOleModuleState());
