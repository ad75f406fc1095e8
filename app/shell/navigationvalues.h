#pragma once
// What the navigation dialogs compute from what the user typed: the
// display size in either unit and its checks, and a position in degrees,
// minutes and seconds with its hemispheres. Texts are CP932. Pure
// functions.

#include "foundation/latlong.h"
#include "platform/core/cstring.h"

// The display size's units.
enum : int { kDisplayInch = 1, kDisplayMillimetre = 2 };

// A width in millimetres (90..620) as the diagonal in inches of a 4:3
// screen ("%2.1lf"), and back (5.0..30.0 inches, "%d"); empty for a text
// out of range.
CString MillimetresToInchText(const CString& millimetres);
CString InchToMillimetresText(const CString& inches);
// The size typed in the unit: NULL and the size when it is one, else the
// message (UTF-8) that tells what is wrong with it.
const char* CheckDisplaySize(const CString& text, int nUnit, double* pSize);

// A position as the latitude/longitude dialog shows it.
struct CLatLongEntry {
    CString latitudeHemisphere;   // "北緯" or "南緯"
    CString longitudeHemisphere;  // "東経" or "西経"
    int latitudeDegrees = 0;
    int latitudeMinutes = 0;
    int longitudeDegrees = 0;
    int longitudeMinutes = 0;
    CString latitudeSeconds;      // "%2.1lf"
    CString longitudeSeconds;
};

// The seconds a field may hold: more than its six characters can write
// as plain digits, so that only what is no number in range is refused.
inline constexpr double kSecondsLimit = 999999.0;
// The seconds text as a number: the whole text, blanks round it aside, one
// finite number within -kSecondsLimit..kSecondsLimit; FALSE for any other
// text, which the dialog refuses.
BOOL ReadSecondsText(const CString& text, double* pSeconds);

// The entry of a position (degrees): the map's centre rounded to the
// millisecond, its seconds to a tenth, those that would read "60.0"
// carried into the minutes.
CLatLongEntry LatLongEntryOf(const CLatLong& pos);
// The position of an entry, its longitude folded into -180..180 (180 stays
// 180); FALSE for a seconds text ReadSecondsText refuses, a latitude of 90
// degrees or more or a longitude beyond 180 degrees.
BOOL LatLongOfEntry(const CLatLongEntry& entry, double* pLatitude, double* pLongitude);
