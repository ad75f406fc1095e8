#include "dmstext.h"

#include "saturatedtrunc.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

CDms MsecToDms(LONG milliseconds)
{
    CDms dms;
    dms.degrees = milliseconds / 3600000;
    dms.minutes = (milliseconds - dms.degrees * 3600000) / 60000;
    dms.milliseconds = milliseconds - dms.degrees * 3600000 - dms.minutes * 60000;
    return dms;
}

double CarryTenthSeconds(CDms& dms)
{
    const double seconds = dms.milliseconds * 0.001;
    if (seconds < 59.95)
        return seconds;
    dms.milliseconds = 0;
    if (++dms.minutes == 60) {
        dms.minutes = 0;
        ++dms.degrees;
    }
    return 0.0;
}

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

double ParseDmsText(const char* text)
{
    long d = 0;
    long m = 0;
    long ms = 0;
    std::sscanf(text, "%ld/%ld/%ld", &d, &m, &ms);
    const double degrees = static_cast<double>(d);
    const double minutes = static_cast<double>(m);
    const double milliseconds = static_cast<double>(ms);
    if (d > 0)
        return degrees - minutes * -0.016666666666666666 - milliseconds * -2.7777777777777776e-7;
    return degrees - std::fabs(minutes) / 60.0 - std::fabs(milliseconds) / 3600000.0;
}

CString FormatDmsText(double degrees)
{
    const CDms dms = DegToDms(degrees);
    CString text;
    text.Format("%3d/%2d/%5.2f", static_cast<int>(dms.degrees), std::abs(static_cast<int>(dms.minutes)),
                std::abs(static_cast<int>(dms.milliseconds)) * 0.001);
    return text;
}

void ParseDmsTextMsec(const char* text, double& degrees)
{
    int d = 0;
    int m = 0;
    double s = 0.0;
    std::sscanf(text, "%d/%d/%lf", &d, &m, &s);
    if (!std::isfinite(s))
        s = 0.0;
    // Counted in doubles: the whole milliseconds are exact there, and a
    // degree field at the end of the int range cannot overflow.
    const double total = (60.0 * std::fabs(static_cast<double>(d)) + std::fabs(static_cast<double>(m))) * 60000.0 +
                         std::trunc(std::fabs(s) * 1000.0);
    degrees = (d <= 0 ? -total : total) * 2.7777777777777776e-7;
}
