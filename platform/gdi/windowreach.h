#pragma once
// How far off the window what is drawn over a map is placed. A far vertex
// converts to billions of pixels, up to the ends of the 32-bit range; its
// window position is held within kWindowReach pixels of the window's
// origin instead: far beyond any window still, and near enough that the
// difference of two such positions, or one with an extent drawn about it
// added (bounds grown for a pick, a label's box, a mark round a vertex),
// holds in 32 bits. Figures through such points are drawn along their
// lines by clippedfigures.h. Pure functions.

#include "platform/core/rect.h"

#include <algorithm>

inline constexpr LONG kWindowReach = LONG{1} << 29;

inline POINT HeldInReach(POINT point)
{
    return POINT{std::clamp(point.x, -kWindowReach, kWindowReach), std::clamp(point.y, -kWindowReach, kWindowReach)};
}
