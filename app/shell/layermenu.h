#pragma once
// The layer items of a menu, made from a map's layers: "&<n> <title>" with
// commands nFirstID + i, in place of the items of consecutive commands from
// nFirstID at nPos; one item "地図階層" when the map has no layers. The
// main frame's menus and the location map's own use it. User-interface
// thread only.

#include "platform/win/winmsg.h"

class CKivMap;
class CMenu;

// The number of layers put in.
int FillLayerMenu(const CKivMap& map, CMenu* pPopup, int nPos, UINT nFirstID);
