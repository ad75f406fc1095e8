/*
 * Converts paper sides to whole pixels in double arithmetic, where two 32-bit factors cannot wrap.
 */
#include "blrlayout.h"

#include <climits>

LONGLONG CBlrLayout::SheetPixels(DWORD micrometres, DWORD pixelsPerMetre)
{
    const double pixels = static_cast<double>(micrometres) * pixelsPerMetre * 1e-6;
    return pixels < INT_MAX ? static_cast<LONGLONG>(pixels) : -1;
}
