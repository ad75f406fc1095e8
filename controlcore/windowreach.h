#pragma once
// The reach of window positions drawn over the map, shared with the
// program's overlays (platform/gdi/windowreach.h), under the name the
// controls' code uses.

#include "platform/gdi/windowreach.h"

namespace controlcore {

using ::HeldInReach;
using ::kWindowReach;

} // namespace controlcore
