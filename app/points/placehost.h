#pragma once
// IPlaceHost: what places, bookmarks and the place history need of the
// document that owns them: moving the map, running and closing scripts,
// the overlay container, the menus the
// bookmarks are listed in, and the icons the map draws. The shell implements it.
// User-interface thread only.

#include "foundation/latlong.h"
#include "platform/core/cstring.h"

#include <functional>

class CIconCache;
class CMenu;
class CWnd;
class IOverlayContainer;

// The map as it is shown now, from which a new bookmark is proposed.
struct CPlaceView {
    CString scriptPath;  // empty when no script is open
    CString areaCode;
    LONG layerScale = 0;
    CLatLong centre;
    // The document's three title texts: the area, the layer, the page.
    CString titles[3];
};

class IPlaceHost {
public:
    // The map control's window; null before it exists.
    virtual CWnd* GetMapWindow() = 0;
    virtual IOverlayContainer* GetOverlayContainer() = 0;
    // Runs a move of the program's own (a place or a bookmark shown
    // again): the document records no place of its own while it runs.
    virtual void MoveByProgram(const std::function<void()>& move) = 0;
    virtual BOOL ChangeArea(const char* lpszAreaCode) = 0;
    // Tells the user itself when the position lies outside the map.
    virtual BOOL MoveMapTo(const CLatLong& position, LONG nLayerMode, LONG nLayerScale) = 0;
    // Shows the region between two corners, switching the area as needed.
    virtual BOOL ShowPointInRegion(const CLatLong& southWest, const CLatLong& northEast, LONG nLayerMode,
                                   BOOL bKnownArea) = 0;
    virtual BOOL RunScript(const CString& path) = 0;
    virtual void CloseScript() = 0;
    // The bookmark pop-up of the main menu and the first pop-up of the
    // view's context menu; null when there is none.
    virtual CMenu* GetBookmarkMenu() = 0;
    virtual CMenu* GetViewContextMenu() = 0;
    virtual CPlaceView GetCurrentView() = 0;
    // The icons drawn on the map, by icon id; null until the view made
    // them.
    virtual CIconCache* GetIconCache() = 0;

protected:
    ~IPlaceHost() = default;
};
