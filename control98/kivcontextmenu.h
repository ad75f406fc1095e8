#pragma once
// The 98-edition map control's context menu as its ContextMenu property
// hands it to hosts (foundation/kivcontextmenu.h), with its dispatch map.
// Owned by the engine, which holds one reference; reference counted, on
// the user-interface thread.

#include "foundation/kivcontextmenu.h"

namespace control98 {

class CKivContextMenu : public CKivContextMenuBase {
    DECLARE_DISPATCH_MAP()
public:
    explicit CKivContextMenu(UINT menuId) : CKivContextMenuBase(menuId) {}
};

} // namespace control98
