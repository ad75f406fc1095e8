/*
 * Builds a nested menu from a flat table in one pass, keeping the chain of menus open above the
 * current line, and finds a command in such a menu by descending depth first.
 */
#include "menubuilder.h"

#include "platform/text/cp932.h"
#include "platform/win/menu.h"

#include <vector>

bool BuildMenu(CMenu& menu, std::span<const MenuLine> lines)
{
    if (!menu.CreateMenu())
        return false;
    // The menu open at each depth; a sub-menu line opens the next depth.
    std::vector<CMenu*> open{&menu};
    for (size_t i = 0; i < lines.size(); ++i) {
        const MenuLine& line = lines[i];
        // Cutting the chain to depth + 1 closes deeper menus: after depth 2, a depth 0 line leaves
        // just the bar. Depth may grow by one, right after a sub-menu line.
        open.resize(static_cast<size_t>(line.depth) + 1);
        CMenu* parent = open.back();
        const bool subMenu = line.nID == 0 && line.text && i + 1 < lines.size() && lines[i + 1].depth > line.depth;
        if (subMenu) {
            CMenu popup;
            popup.CreatePopupMenu();
            // Detached, so that the local CMenu does not destroy the menu at the end of this
            // block.
            const HMENU handle = popup.Detach();
            parent->AppendMenu(MF_POPUP, handle, platform::text::Cp932Literal(line.text).c_str());
            open.push_back(CMenu::FromHandle(handle));
        } else if (!line.text) {
            parent->AppendMenu(MF_SEPARATOR);
        } else {
            parent->AppendMenu(MF_STRING, line.nID, platform::text::Cp932Literal(line.text).c_str());
        }
    }
    return true;
}

CMenu* FindSubMenuByCommand(CMenu* pMenu, UINT nID, int& nPos)
{
    for (int i = 0; i < pMenu->GetMenuItemCount(); ++i) {
        if (CMenu* sub = pMenu->GetSubMenu(i)) {
            if (CMenu* found = FindSubMenuByCommand(sub, nID, nPos))
                return found;
        } else if (pMenu->GetMenuItemID(i) == nID) {
            nPos = i;
            return pMenu;
        }
    }
    return nullptr;
}
