#pragma once
// The maker of the automation objects a map control's engine owns: the
// script controller. Stands in for the collections, the context menu, the
// search object and the icon collection until they are built: it makes
// none of them, so the engine answers a null object for each and nothing it holds
// can call a control back after that control is gone.
// One per control; user-interface thread only.

#include "control/engine/kivmapsite.h"
#include "mpscontroler.h"

namespace vstrnct2 {

class CKivEngineObjectFactory : public CKivEngineObjects {
public:
    IDispatch* CreateAreaCollection(CKivMapEngine&) override { return nullptr; }
    IDispatch* CreateUserAreaCollection(CKivMapEngine&) override { return nullptr; }
    IDispatch* CreateLayerCollection(CKivMapEngine&, CKivBook*) override { return nullptr; }
    IDispatch* CreatePaletteCollection(CKivMapEngine&) override { return nullptr; }
    IDispatch* CreateContextMenu(CKivMapEngine&, UINT) override { return nullptr; }
    IDispatch* CreateSearch(CKivMapEngine&) override { return nullptr; }
    IDispatch* CreateIconCollection(CKivMapEngine&, CNamedIconCache&) override { return nullptr; }
    IDispatch* CreateScriptController(CKivMapEngine& engine) override
    {
        return (new CMPSControler(&engine))->GetIDispatch(FALSE);
    }
};

} // namespace vstrnct2
