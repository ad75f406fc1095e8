#pragma once
// The document's context menus, by menu resource identifier. Each is a
// menu bar whose first sub-menu is the one shown.

#include "platform/win/winmsg.h"

class CMenu;

// The map's context menu, with the placeholders of its area and layer lists.
inline constexpr UINT kMapContextMenu = 132;
inline constexpr UINT kContextAreaFirst = 41250;
inline constexpr UINT kContextLayerFirst = 41000;
// The menus of the objects on the map: a search text, a text of the
// all-results search, and one of the user's points.
inline constexpr UINT kSearchTextMenu = 133;
inline constexpr UINT kAllResultsMenu = 151;
inline constexpr UINT kCustomDataMenu = 149;
// The internet links' menus: one link's "接続", and a master's links.
inline constexpr UINT kSingleLinkMenu = 346;
inline constexpr UINT kLinksMenu = 347;

// Makes the menu of the resource in menu (which must hold none); FALSE for
// a menu this program does not have.
bool LoadContextMenu(CMenu& menu, UINT nIDResource);
