#pragma once
// The maker of the automation objects a map control's engine owns: the
// area, user-area, layer and palette collections, the context menu, the
// icon collection, the search object and the script controller. It keeps
// the links the collections hold to the control: one for the control's
// life, and one per set-up of an area for the layer items, cut when the
// next area is set up because the layers go with their book. Cutting them,
// and detaching the search object, leaves every object a host still holds
// answering as empty.
// A member of the control, which outlives its engine; it cuts the links as
// it ends. User-interface thread only.

#include "kivcollection.h"
#include "mpscontroler.h"

namespace vstrnct2 {

class CKivSearch;

class CKivEngineObjectFactory : public CKivEngineObjects {
public:
    CKivEngineObjectFactory() = default;
    ~CKivEngineObjectFactory();
    CKivEngineObjectFactory(const CKivEngineObjectFactory&) = delete;
    CKivEngineObjectFactory& operator=(const CKivEngineObjectFactory&) = delete;

    IDispatch* CreateAreaCollection(CKivMapEngine& engine) override;
    IDispatch* CreateUserAreaCollection(CKivMapEngine& engine) override;
    IDispatch* CreateLayerCollection(CKivMapEngine& engine, CKivBook* book) override;
    IDispatch* CreatePaletteCollection(CKivMapEngine& engine) override;
    CKivMenuObject* CreateContextMenu(CKivMapEngine& engine, UINT menuId) override;
    IDispatch* CreateSearch(CKivMapEngine& engine) override;
    IDispatch* CreateIconCollection(CKivMapEngine& engine, CNamedIconCache& cache) override;
    IDispatch* CreateScriptController(CKivMapEngine& engine) override
    {
        return (new CMPSControler(&engine))->GetIDispatch(FALSE);
    }

private:
    // The control's link, made with the first object.
    const CKivObjectLinkPtr& Link(CKivMapEngine& engine);

    CKivObjectLinkPtr m_pLink;
    CKivObjectLinkPtr m_pLayerLink;
    CKivSearch* m_pSearch = nullptr;  // one reference held
};

} // namespace vstrnct2
