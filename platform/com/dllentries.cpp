// The two standard entry points of a control module over its own factories.
// Built into each control module (cmake/controlmodule.cmake), not into the
// platform library: each module exports its own and answers for itself.

#include "olemodule.h"

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) { return AfxDllGetClassObject(clsid, iid, object); }

STDAPI DllCanUnloadNow() { return AfxDllCanUnloadNow(); }
