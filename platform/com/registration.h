#pragma once
// Self-registration of a module's classes and type library below
// HKEY_CLASSES_ROOT in our registry, in the layout the original platform
// used, so that CoCreateInstance finds the module by class identifier and
// hosts find a class by ProgID:
//
//   CLSID\{clsid}                    = type name
//     ProgID                         = "MAP.Map.1"
//     VersionIndependentProgID       = "MAP.Map"
//     InprocServer32                 = the module's file; ThreadingModel
//     Control, ToolboxBitmap32, MiscStatus\1, TypeLib, Version
//   CLSID\{page clsid}               = type name; InprocServer32 (no ProgID)
//   MAP.Map.1                        = type name; CLSID = {clsid}
//   MAP.Map                          = type name; CLSID = {clsid}; CurVer = "MAP.Map.1"
//   TypeLib\{tlid}\1.0               = description; 0\linux = the module's file
//
// Two modules may register the same ProgID: the later registration wins,
// and removing a class removes a ProgID only while it still names that
// class, so unregistering one module leaves the other's ProgID in place.
// Texts are CP932. Each call makes all of its changes, written to the
// registry at once, or none of them, and then returns FALSE.

#include "olemodule.h"

// nRegFlags of AfxOleRegisterControlClass.
constexpr int afxRegDefault = 0x0000;
constexpr int afxRegApartmentThreading = 0x0002;

// The type name is string idTypeName of the module's string table.
BOOL AfxOleRegisterControlClass(REFCLSID clsid, LPCTSTR progID, UINT idTypeName, UINT idBitmap, int nRegFlags,
                                DWORD dwMiscStatus, REFGUID tlid, WORD wVerMajor, WORD wVerMinor,
                                COleModuleState& module = AfxGetOleModuleState());
// A property page's class: its type name (string idTypeName) and server.
BOOL AfxOleRegisterPropertyPageClass(REFCLSID clsid, UINT idTypeName, int nRegFlags,
                                     COleModuleState& module = AfxGetOleModuleState());
// Removes the class's key, and its ProgIDs where they name this class.
BOOL AfxOleUnregisterClass(REFCLSID clsid, LPCTSTR progID);

BOOL AfxOleRegisterTypeLib(REFGUID tlid, LPCTSTR description, WORD wVerMajor, WORD wVerMinor,
                           COleModuleState& module = AfxGetOleModuleState());
BOOL AfxOleUnregisterTypeLib(REFGUID tlid, WORD wVerMajor, WORD wVerMinor);
