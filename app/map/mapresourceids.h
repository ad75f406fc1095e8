#pragma once
// Identifiers of the program's resources (resources/vstrn98/strings.txt)
// that the map control wrapper uses.

#include "platform/core/wintypes.h"

enum : UINT {
    IDS_MAPCONTROL_MISSING = 690,  // the map control cannot be made
};
