#pragma once
// Angles as degrees, minutes and milliseconds of arc, and the
// degree/minute/second texts shown and typed in dialogs and stored in
// settings. Pure functions.
//
// The texts take their sign from the degree field: one below 0, or "-0",
// makes the whole angle negative. "0/30/0" is half a degree north or east,
// as FormatDmsText and FormatDmsMsecText write it; read as negative, as a
// degree field of 0 once was, every saved position within a degree above
// 0 came back on the other side of the equator or the meridian.

#include "platform/core/cstring.h"
#include "platform/core/wintypes.h"

// Degrees, minutes and milliseconds of arc within the minute; for an angle
// built from a non-negative count, milliseconds lie in 0..59,999.
struct CDms {
    LONG degrees = 0;
    LONG minutes = 0;
    LONG milliseconds = 0;
};

// Splits a count of milliseconds of arc (3,600,000 a degree), each division
// truncating toward zero.
CDms MsecToDms(LONG milliseconds);

// Splits degrees toward zero, so all three parts carry the angle's sign.
// Degrees beyond the 32-bit range are held at its ends; an angle that is not
// a number gives all zeros.
CDms DegToDms(double degrees);

// The seconds of a non-negative angle as they show with 1 or 2 decimals:
// seconds that would show as "60.0" ("60.00") are carried into the minutes,
// and 60 minutes into the degrees.
double CarrySeconds(CDms& dms, int decimals);
// CarrySeconds to a tenth.
double CarryTenthSeconds(CDms& dms);

// "degrees/minutes/milliseconds" as whole numbers; fields that do not scan
// count as 0.
double ParseDmsText(const char* text);

// The angle rounded to the nearest millisecond of arc (half away from 0) as
// "degrees/minutes/milliseconds", each field carrying the angle's sign: the
// text ParseDmsText reads back to the same millisecond, as block lists,
// book settings and mark files store angles.
CString FormatDmsMsecText(double degrees);

// The angle through the format, which takes its degrees as a text ("%3s"),
// then its minutes (an int) and its seconds to a hundredth (a double), the
// last two unsigned. The degrees carry the angle's sign, "-0" for an angle
// less than a degree below 0, unless it shows as 0; seconds that would
// show as 60.00 are carried.
CString FormatDmsHundredths(double degrees, const char* format);

// FormatDmsHundredths as "%3s/%2d/%5.2f".
CString FormatDmsText(double degrees);

// "degrees/minutes/seconds" with a fraction of a second, truncated to whole
// milliseconds of arc; fields that do not scan, and seconds that are not a
// finite number, count as 0.
void ParseDmsTextMsec(const char* text, double& degrees);
