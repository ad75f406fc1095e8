/*
 * Converts typed sizes and positions to numbers and back for the dialogs, keeping no state.
 * Positions pass through a whole count of arc milliseconds: LatLongEntryOf splits it into fields
 * with SplitAngle, and LatLongOfEntry rebuilds it with AngleMsec. Bad input gives an empty text, a
 * message or FALSE, and the output parameters are then left unwritten.
 */
#include "navigationvalues.h"

#include "foundation/arcmsec.h"
#include "foundation/dmstext.h"
#include "foundation/numbertext.h"
#include "platform/core/cnumbers.h"
#include "platform/text/cp932.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>

namespace {

using platform::text::Cp932Literal;

constexpr double kMsecPerDegree = 3600000.0;
constexpr long long kLatitudeLimit = 324000000;   // 90 degrees, excluded
constexpr long long kLongitudeLimit = 648000000;  // 180 degrees, included
// 360 degrees; a longitude beyond 180 is taken from it to get the western angle.
constexpr long long kFullCircle = 1296000000;

// Degrees, minutes and seconds of a non-negative angle in milliseconds,
// the seconds to a tenth as the status bar shows the same place: seconds
// that would read "60.0" are carried. A count beyond 32 bits, which no
// place on the map has, is held at the end.
void SplitAngle(long long msec, int* pDegrees, int* pMinutes, CString* pSeconds)
{
    CDms dms = MsecToDms(static_cast<LONG>(std::clamp<long long>(msec, 0, INT32_MAX)));
    // This may change the degrees and minutes, so it must run before they are copied out: 35
    // degrees 59 minutes 59.96 seconds becomes 36, 0 and "0.0".
    const double seconds = CarryTenthSeconds(dms);
    *pDegrees = static_cast<int>(dms.degrees);
    *pMinutes = static_cast<int>(dms.minutes);
    pSeconds->Format("%2.1lf", seconds);
}

// FALSE for a seconds text that is no number in range.
BOOL AngleMsec(int degrees, int minutes, const CString& seconds, long long* pMsec)
{
    // Minutes and seconds are not held below 60 here; the caller checks the sum. 35, 40 and "52.5"
    // give 2140 * 60000 + 52500 = 128452500. Widening the degrees first keeps large typed numbers
    // from overflowing int.
    double value = 0.0;
    if (!ReadSecondsText(seconds, &value))
        return FALSE;
    *pMsec = (static_cast<long long>(degrees) * 60 + minutes) * 60000 + static_cast<long long>(value * 1000);
    return TRUE;
}

} // namespace

CString MillimetresToInchText(const CString& millimetres)
{
    const int n = SaturatedAtoi(millimetres.view());
    if (n < 90 || n > 620)
        return CString();
    CString text;
    // The diagonal of a 4:3 screen is 5/4 of its width: 400 mm gives 19.685, shown as "19.7".
    text.Format("%2.1lf", n * 0.03937007874015748 * 0.25 * 5.0);
    return text;
}

CString InchToMillimetresText(const CString& inches)
{
    const double x = platform::numbers::Atof(inches);
    if (x < 5.0 || x > 30.0)
        return CString();
    CString text;
    // The width is 4/5 of the diagonal, cut to whole millimetres: 20 inches give 406.4, hence
    // "406".
    text.Format("%d", static_cast<int>(x * 25.4 * 0.2 * 4.0));
    return text;
}

const char* CheckDisplaySize(const CString& text, int nUnit, double* pSize)
{
    if (text.IsEmpty())
        return "サイズが未入力です";
    int points = 0;
    int decimals = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        // In millimetres a point falls through to the digit test and is refused there, as signs
        // and blanks are in both units.
        if (c == '.' && nUnit == kDisplayInch) {
            if (++points > 1)
                return "小数点の数が多すぎます";
        } else if (!std::isdigit(static_cast<unsigned char>(c))) {
            return "整数を入力してください";
        } else if (points > 0 && ++decimals > 1) {
            return "小数点以下桁数が多すぎます";
        }
    }
    // A lone "." gets this far, reads as 0 and fails the range check.
    if (nUnit == kDisplayInch) {
        const double x = platform::numbers::Atof(text);
        if (x < 5.0 || x > 30.0)
            return "５．０から３０．０の範囲で入力してください";
        *pSize = x;
    } else {
        // Held at the range's end: cut to its low bits a long run of digits
        // would pass as a size in range.
        const int n = SaturatedAtoi(text.view());
        if (n < 90 || n > 620)
            return "９０から６２０の範囲で入力してください";
        *pSize = n;
    }
    return nullptr;
}

BOOL ReadSecondsText(const CString& text, double* pSeconds)
{
    CString trimmed(text);
    trimmed.Trim();
    const char* begin = trimmed.GetString();
    char* end = nullptr;
    // Strtod reports a range error through errno but does not clear an old one.
    errno = 0;
    const double seconds = platform::numbers::Strtod(begin, &end);
    // Out of range takes in what is no finite number.
    if (end == begin || *end != '\0' || errno == ERANGE || !(std::fabs(seconds) <= kSecondsLimit))
        return FALSE;
    *pSeconds = seconds;
    return TRUE;
}

CLatLongEntry LatLongEntryOf(const CLatLong& pos)
{
    CLatLongEntry entry;
    // The hemisphere is chosen from the rounded count, so a tiny negative latitude that rounds to
    // 0 shows as north.
    long long latitude = DegreesToMsec(pos.latitude);
    entry.latitudeHemisphere = Cp932Literal(latitude < 0 ? "南緯" : "北緯").c_str();
    if (latitude < 0)
        latitude = -latitude;
    long long longitude = DegreesToMsec(pos.longitude);
    if (longitude > kLongitudeLimit || longitude < 0) {
        entry.longitudeHemisphere = Cp932Literal("西経").c_str();
        // 200 degrees east becomes 160 west, and -70 becomes 70 west. Exactly 180 stays east.
        longitude = longitude >= kLongitudeLimit ? kFullCircle - longitude : -longitude;
    } else {
        entry.longitudeHemisphere = Cp932Literal("東経").c_str();
    }
    SplitAngle(latitude, &entry.latitudeDegrees, &entry.latitudeMinutes, &entry.latitudeSeconds);
    SplitAngle(longitude, &entry.longitudeDegrees, &entry.longitudeMinutes, &entry.longitudeSeconds);
    return entry;
}

BOOL LatLongOfEntry(const CLatLongEntry& entry, double* pLatitude, double* pLongitude)
{
    long long latitude = 0, longitude = 0;
    if (!AngleMsec(entry.latitudeDegrees, entry.latitudeMinutes, entry.latitudeSeconds, &latitude) ||
        !AngleMsec(entry.longitudeDegrees, entry.longitudeMinutes, entry.longitudeSeconds, &longitude))
        return FALSE;
    // The sums are checked before any sign is applied: 10 degrees 90 minutes passes as 11.5, while
    // 89 degrees 60 minutes is 90 and fails.
    if (latitude < 0 || latitude >= kLatitudeLimit || longitude < 0 || longitude > kLongitudeLimit)
        return FALSE;
    if (entry.latitudeHemisphere == Cp932Literal("南緯").c_str())
        latitude = -latitude;
    // 20 west becomes -20 directly; 70 west becomes 290 and is folded to -70 below. 180 west stays
    // 180.
    if (entry.longitudeHemisphere == Cp932Literal("西経").c_str())
        longitude = longitude < 108000000 ? -longitude : kFullCircle - longitude;
    double lon = longitude * (1 / kMsecPerDegree);
    if (lon > 180)
        lon -= 360;
    else if (lon < -180)
        lon += 360;
    *pLatitude = latitude * (1 / kMsecPerDegree);
    *pLongitude = lon;
    return TRUE;
}
