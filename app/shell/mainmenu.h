#pragma once
// The main frame's menu (menu resource 128). Where a command sits and what
// its item says is the program's own choice; the commands are those the
// frame, the document and the view handle. The area and map-colour
// sub-menus hold one placeholder item each, replaced by the frame with the
// map control's areas and palettes.

#include "platform/win/accelerators.h"

#include <span>

class CMenu;

// Makes the menu in menu (which must hold none); FALSE when it cannot.
bool LoadMainMenu(CMenu& menu);

// The frame's keys, each shown beside its command's row of the menu.
std::span<const CAccelKey> MainAccelerators();
