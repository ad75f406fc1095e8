#pragma once
// Menus written as tables of lines, as the program keeps its menu
// resources: each line its depth (0 the items of the menu bar), its command
// (0 for a sub-menu or, without text, a separator) and its text (UTF-8).

#include "platform/win/winmsg.h"

#include <span>

class CMenu;

struct MenuLine {
    int depth;
    UINT nID;
    const char* text;
};

// Makes the menu of the lines in menu (which must hold none); FALSE when it
// cannot.
bool BuildMenu(CMenu& menu, std::span<const MenuLine> lines);

// The menu, searched through the sub-menus too, that holds the command, and
// its position there in nPos; NULL when none does.
CMenu* FindSubMenuByCommand(CMenu* pMenu, UINT nID, int& nPos);
