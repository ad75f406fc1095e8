#pragma once
// Identifiers of the program's resources (resources/vstrn98/strings.txt)
// that the map overlays use.

#include "platform/core/wintypes.h"

enum : UINT {
    IDS_MAP_CAPTION_LONG = 710,   // stamped on printed and copied map images
    IDS_MAP_CAPTION_SHORT = 711,  // stamped on the handheld's small map images
};
