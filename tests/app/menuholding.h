#pragma once
// The items of the frame's menu that holds a command, as tests compare
// them: "<id> <text>" (UTF-8), "-" for a separator.

#include "app/shell/mainframe.h"
#include "app/shell/menubuilder.h"
#include "platform/text/cp932.h"

#include <string>
#include <vector>

inline std::vector<std::string> MenuHolding(CMainFrame* frame, UINT nID)
{
    std::vector<std::string> items;
    int pos = 0;
    CMenu* menu = FindSubMenuByCommand(frame->GetMenu(), nID, pos);
    for (int i = 0; menu && i < menu->GetMenuItemCount(); ++i) {
        CString text;
        menu->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        const UINT id = menu->GetMenuItemID(i);
        items.push_back(id == 0 ? "-" : std::to_string(id) + " " + platform::text::Cp932ToUtf8(text.view()));
    }
    return items;
}
