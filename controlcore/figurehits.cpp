/*
 * Decides hits by comparing squared distances, so neither needs a square root or floating point.
 */
#include "figurehits.h"

#include <algorithm>

namespace controlcore {

namespace {

__extension__ typedef __int128 Int128;

Int128 Squared(Int128 value) { return value * value; }

} // namespace

bool NearLine(POINT point, POINT from, POINT to, int tolerance)
{
    const Int128 rx = Int128{point.x} - from.x;
    const Int128 ry = Int128{point.y} - from.y;
    const Int128 dx = Int128{to.x} - from.x;
    const Int128 dy = Int128{to.y} - from.y;
    const Int128 length = dx * dx + dy * dy;
    Int128 offset = rx * rx + ry * ry;
    if (length != 0) {
        // Multiplying before dividing by length keeps the fraction. From (0,0) to (10,0) with
        // point (5,3), cross is -30 and the offset (0,3), so 9 passes tolerance 4 but not 3. The
        // line runs on past both ends: (50,3) also gives 9.
        const Int128 cross = rx * dy - ry * dx;
        offset = Squared(cross * dy / length) + Squared(-cross * dx / length);
    }
    return offset < Squared(tolerance);
}

bool OnCircleRing(POINT point, POINT corner1, POINT corner2, int tolerance)
{
    const Int128 sideX = Int128{corner2.x} - corner1.x;
    const Int128 sideY = Int128{corner2.y} - corner1.y;
    const Int128 smaller = std::min(sideX, sideY);
    // A box from (0,0) to (10,20) gives radius 5 around (5,10).
    const Int128 radius = (smaller < 0 ? -smaller : smaller) / 2;
    const Int128 centreX = (Int128{corner1.x} + corner2.x) / 2;
    const Int128 centreY = (Int128{corner1.y} + corner2.y) / 2;
    const Int128 distance = Squared(point.x - centreX) + Squared(point.y - centreY);
    return Squared(radius - tolerance) <= distance && distance <= Squared(radius + tolerance);
}

} // namespace controlcore
