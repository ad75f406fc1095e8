#pragma once
// A document for places and bookmarks that writes down what it is asked,
// with the bookmark pop-up and a context menu of its own, and the overlay
// container and map window when a test gives them.

#include "app/points/placehost.h"

#include "platform/win/menu.h"

#include <functional>
#include <string>
#include <vector>

class FakePlaceHost : public IPlaceHost {
public:
    FakePlaceHost()
    {
        bookmarkMenu.CreatePopupMenu();
        contextMenu.CreatePopupMenu();
        contextMenu.AppendMenu(MF_STRING, 100, "copy");
    }
    CWnd* GetMapWindow() override { return mapWindow; }
    IOverlayContainer* GetOverlayContainer() override { return container; }
    // What runs as the program's own move is noted between "program" and
    // "/program".
    void MoveByProgram(const std::function<void()>& move) override
    {
        calls.push_back("program");
        move();
        calls.push_back("/program");
    }
    BOOL ChangeArea(const char* area) override
    {
        calls.push_back(std::string("area ") + area);
        return TRUE;
    }
    BOOL MoveMapTo(const CLatLong& at, LONG, LONG scale) override
    {
        calls.push_back("move " + Degrees(at) + " " + std::to_string(scale));
        return TRUE;
    }
    BOOL ShowPointInRegion(const CLatLong& a, const CLatLong& b, LONG, BOOL) override
    {
        calls.push_back("region " + Degrees(a) + " " + Degrees(b));
        return TRUE;
    }
    BOOL RunScript(const CString& path) override
    {
        calls.push_back(std::string("run ") + path.GetString());
        return TRUE;
    }
    void CloseScript() override { calls.push_back("close"); }
    CMenu* GetBookmarkMenu() override { return &bookmarkMenu; }
    CMenu* GetViewContextMenu() override { return &contextMenu; }
    CPlaceView GetCurrentView() override { return view; }
    CIconCache* GetIconCache() override { return nullptr; }

    static std::string Degrees(const CLatLong& at)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%.4f,%.4f", at.latitude, at.longitude);
        return text;
    }

    CWnd* mapWindow = nullptr;
    IOverlayContainer* container = nullptr;
    CMenu bookmarkMenu;
    CMenu contextMenu;
    CPlaceView view;
    std::vector<std::string> calls;
};

// A menu's items as text: "-" a separator, "text>" a pop-up, else "id text".
inline std::vector<std::string> MenuItems(CMenu& menu)
{
    std::vector<std::string> items;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        CString text;
        menu.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        const UINT state = menu.GetMenuState(static_cast<UINT>(i), MF_BYPOSITION);
        if (state & MF_SEPARATOR)
            items.push_back("-");
        else if (state & MF_POPUP)
            items.push_back(std::string(text.GetString()) + ">");
        else
            items.push_back(std::to_string(menu.GetMenuItemID(i)) + " " + text.GetString());
    }
    return items;
}
