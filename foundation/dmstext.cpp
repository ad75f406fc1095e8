#include "dmstext.h"

#include "numbertext.h"
#include "saturatedtrunc.h"

#include "platform/core/cnumbers.h"

#include <cmath>
#include <cstdlib>

CDms MsecToDms(LONG milliseconds)
{
    CDms dms;
    dms.degrees = milliseconds / 3600000;
    dms.minutes = (milliseconds - dms.degrees * 3600000) / 60000;
    dms.milliseconds = milliseconds - dms.degrees * 3600000 - dms.minutes * 60000;
    return dms;
}

double CarrySeconds(CDms& dms, int decimals)
{
    // The fewest milliseconds that show as 60 seconds; counted whole, so
    // that no rounding of the seconds decides.
    const LONG shownAsSixty = decimals >= 2 ? 59995 : 59950;
    if (dms.milliseconds < shownAsSixty)
        return dms.milliseconds * 0.001;
    dms.milliseconds = 0;
    if (++dms.minutes == 60) {
        dms.minutes = 0;
        if (dms.degrees < INT32_MAX)
            ++dms.degrees;
    }
    return 0.0;
}

double CarryTenthSeconds(CDms& dms) { return CarrySeconds(dms, 1); }

CDms DegToDms(double degrees)
{
    double whole = 0.0;
    const double fraction = std::modf(degrees, &whole);
    double wholeMinutes = 0.0;
    const double minuteFraction = std::modf(fraction * 60.0, &wholeMinutes);
    CDms dms;
    dms.degrees = SaturatedTrunc(whole);
    dms.minutes = SaturatedTrunc(wholeMinutes);
    dms.milliseconds = SaturatedTrunc(minuteFraction * 60000.0);
    return dms;
}

namespace {

// The position after a '/' that ends the previous field, or null when the
// text ends there: "d/m/s" is read as far as its fields go.
const char* AfterSlash(const char* at) { return at && *at == '/' ? at + 1 : nullptr; }

// Whether the degree field carries a minus: "-0/30/0" lies below 0 as
// "-1/30/0" does, while "0/30/0" is the half degree above 0 that the
// writers here put down.
bool NegativeDegrees(const char* text, LONGLONG degrees) { return degrees < 0 || (degrees == 0 && HasLeadingMinus(text)); }

} // namespace

double ParseDmsText(const char* text)
{
    // Numbers saturate instead of overflowing: stored texts may be damaged.
    LONGLONG d = 0;
    LONGLONG m = 0;
    LONGLONG ms = 0;
    const char* at = ScanSaturatedInt64(text, d);
    if ((at = AfterSlash(at)))
        at = ScanSaturatedInt64(at, m);
    if ((at = AfterSlash(at)))
        ScanSaturatedInt64(at, ms);
    const double degrees = static_cast<double>(d);
    const double minutes = static_cast<double>(m);
    const double milliseconds = static_cast<double>(ms);
    if (!NegativeDegrees(text, d))
        return degrees - minutes * -0.016666666666666666 - milliseconds * -2.7777777777777776e-7;
    return degrees - std::fabs(minutes) / 60.0 - std::fabs(milliseconds) / 3600000.0;
}

CString FormatDmsMsecText(double degrees)
{
    const CDms dms = MsecToDms(RoundHalfAway(degrees * 3600000.0));
    CString text;
    text.Format("%d/%d/%d", static_cast<int>(dms.degrees), static_cast<int>(dms.minutes),
                static_cast<int>(dms.milliseconds));
    return text;
}

CString FormatDmsHundredths(double degrees, const char* format)
{
    CDms dms = DegToDms(std::fabs(degrees));
    const double seconds = CarrySeconds(dms, 2);
    // An angle that shows as 0 keeps no sign.
    const bool shownZero = dms.degrees == 0 && dms.minutes == 0 && dms.milliseconds < 5;
    CString whole;
    whole.Format(degrees < 0.0 && !shownZero ? "-%d" : "%d", static_cast<int>(dms.degrees));
    CString text;
    text.Format(format, whole.GetString(), static_cast<int>(dms.minutes), seconds);
    return text;
}

CString FormatDmsText(double degrees) { return FormatDmsHundredths(degrees, "%3s/%2d/%5.2f"); }

void ParseDmsTextMsec(const char* text, double& degrees)
{
    int d = 0;
    int m = 0;
    double s = 0.0;
    const char* at = ScanSaturatedInt(text, d);
    if ((at = AfterSlash(at)))
        at = ScanSaturatedInt(at, m);
    if ((at = AfterSlash(at)))
        s = platform::numbers::Strtod(at);
    if (!std::isfinite(s))
        s = 0.0;
    // Counted in doubles: the whole milliseconds are exact there, and a
    // degree field at the end of the int range cannot overflow.
    const double total = (60.0 * std::fabs(static_cast<double>(d)) + std::fabs(static_cast<double>(m))) * 60000.0 +
                         std::trunc(std::fabs(s) * 1000.0);
    degrees = (NegativeDegrees(text, d) ? -total : total) * 2.7777777777777776e-7;
}
