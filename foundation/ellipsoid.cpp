/*
 * Copies one record of a constant ellipsoid table to the caller, chosen by a bounds-checked index.
 */
#include "ellipsoid.h"

#include <iterator>

namespace {

const CEllipsoid kEllipsoids[] = {
    {6370300.0, 6370300.0, 0.0},
    {6377397.155, 6356078.96325, 0.006674372096835323},
    {6378249.14533, 6356514.99, 0.006803473745265834},
    {6378388.0, 6356911.94613, 0.006722670021691465},
    {6378137.0, 6356752.314, 0.006694380066764658},
};

} // namespace

int GetEllipsoid(int index, CEllipsoid* record)
{
    // The bounds are tested first, so a bad index leaves the record untouched; with a good one the
    // record must not be null.
    if (index < 0 || index >= static_cast<int>(std::size(kEllipsoids)))
        return -2;
    *record = kEllipsoids[index];
    return 0;
}
