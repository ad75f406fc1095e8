#pragma once
// How the classes of the map controls' modules enter and leave the registry
// from their factories' UpdateRegistry: apartment-threaded, with their type
// names (strings of the module's string table), and on removal their class
// keys taken away (and a control's ProgIDs where they still name it).

#include "platform/com/guid.h"

// A control, with its tool-box bitmap and the type library (and its version)
// that describes it.
BOOL UpdateControlRegistry(REFCLSID clsid, LPCTSTR progID, UINT idTypeName, UINT idBitmap, REFGUID tlid,
                           WORD wVerMajor, WORD wVerMinor, BOOL bRegister);
// A property page.
BOOL UpdatePropertyPageRegistry(REFCLSID clsid, UINT idTypeName, BOOL bRegister);
