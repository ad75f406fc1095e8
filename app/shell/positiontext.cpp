/*
 * Turns an angle in degrees into a text of three whole numbers and back, with the sign placed so
 * that angles between -1 and 0 keep it.
 */
#include "positiontext.h"

#include "foundation/dmstext.h"
#include "foundation/saturatedtrunc.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr double kMsecPerDegree = 3600000.0;

} // namespace

// Reads -1/30/0 as -1 - 30/60 = -1.5 and 0/-30/0 as 0 - 30/60 = -0.5.
BOOL ParsePositionText(const char* text, double* degrees)
{
    long degree = 0, minutes = 0, msec = 0;
    if (!text || std::sscanf(text, "%ld/%ld/%ld", &degree, &minutes, &msec) != 3)
        return FALSE;
    // Magnitudes taken as doubles: a caller's field may be the most negative
    // long, which has no magnitude among longs.
    const double rest =
        std::fabs(static_cast<double>(minutes)) / 60.0 + std::fabs(static_cast<double>(msec)) / kMsecPerDegree;
    *degrees = degree < 0 ? degree - rest : degree + minutes / 60.0 + msec / kMsecPerDegree;
    return TRUE;
}

CString FormatPositionText(double degrees)
{
    const LONG total = RoundHalfAway(std::fabs(degrees) * kMsecPerDegree);
    const CDms dms = MsecToDms(total);
    int degree = static_cast<int>(dms.degrees);
    int minutes = static_cast<int>(dms.minutes);
    int msec = static_cast<int>(dms.milliseconds);
    // For -0.5 the total is 1800000, split into 0, 30 and 0, so the minutes take the sign:
    // 00/-30/00000.
    if (degrees < 0 && total != 0)
        (degree != 0 ? degree : minutes != 0 ? minutes : msec) *= -1;
    CString text;
    text.Format("%02d/%02d/%05d", degree, minutes, msec);
    return text;
}
