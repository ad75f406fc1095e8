#pragma once
// The automation objects a map control makes for its engine to own (the
// area, user-area, layer and palette collections and the context menu), and
// the links they keep to the control: one for the control's life, and one
// per set-up of an area for the layer items, cut when the next area is set
// up because the layers go with their book.
// A member of the control, which cuts the links as it ends; user-interface
// thread only.

#include "kivobjectlink.h"

#include "platform/core/wintypes.h"

class CKivBook;
class IDispatch;

class CKivMenuObject;

namespace control98 {


class CKivAutomationObjects {
public:
    CKivAutomationObjects(CKivMapSite* control, CKivBookSource* module);
    ~CKivAutomationObjects() { CutLinks(); }
    CKivAutomationObjects(const CKivAutomationObjects&) = delete;
    CKivAutomationObjects& operator=(const CKivAutomationObjects&) = delete;

    // Each with the one reference its new owner then holds.
    IDispatch* CreateAreaCollection();
    IDispatch* CreateUserAreaCollection();
    // Cuts the link of the layer items made before.
    IDispatch* CreateLayerCollection(CKivBook* book, CKivMapEngine* engine);
    IDispatch* CreatePaletteCollection();
    CKivMenuObject* CreateContextMenu(UINT menuId);

    // Every object made answers as empty from now on.
    void CutLinks();

private:
    CKivMapSite* m_pControl;
    CKivBookSource* m_pModule;
    CKivObjectLinkPtr m_pLink;
    CKivObjectLinkPtr m_pLayerLink;
};

} // namespace control98
