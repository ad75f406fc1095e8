#pragma once
// How each property page of the map controls enters and leaves the registry
// from its factory's UpdateRegistry: as an apartment-threaded page of the
// module with its type name (string idTypeName of the module's string
// table), or its class key taken away.

#include "platform/com/guid.h"

BOOL UpdatePropertyPageRegistry(REFCLSID clsid, UINT idTypeName, BOOL bRegister);
