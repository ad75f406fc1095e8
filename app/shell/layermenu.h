#pragma once
// The layer items of a menu, made from a map's layers: "&<n> <title>" with
// commands nFirstID + i, in place of the items of consecutive commands from
// nFirstID at nPos; one item "地図階層" when the map has no layers. The
// main frame's menus and the location map's own use it. User-interface
// thread only.
//
// Each menu, and the layer bar, has the commands of kLayerItems layers; the
// commands after them are other ones' (the map colours after the View
// menu's, "検索ﾃｷｽﾄ削除" after the bar's), so a book's layers past that many
// get no item: one would run another command.

#include "platform/win/winmsg.h"

class CKivMap;
class CMenu;

inline constexpr int kLayerItems = 20;

// The number of layers put in.
int FillLayerMenu(const CKivMap& map, CMenu* pPopup, int nPos, UINT nFirstID);
