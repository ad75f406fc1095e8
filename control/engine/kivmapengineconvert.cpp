// The engine's conversions between milliseconds of arc, window pixels and
// plane metres, singly and over the host's arrays, and its measurements on
// the sphere.

#include "kivmapengine.h"

#include "longarrayaccess.h"
#include "mapcoord.h"

#include "controlcore/spheremeasure.h"

#include "foundation/arcmsec.h"
#include "foundation/geodesic.h"
#include "foundation/kivbook.h"
#include "foundation/planegeometry.h"
#include "foundation/projection.h"

#include <cmath>
#include <vector>

namespace vstrnct2 {

namespace {

// Window pixels and positions on the earth are converted by way of two spaces between them: the
// mapper goes between pixels and sheet, and between sheet and projection plane, and the projection
// goes between plane and degrees. The array calls share one loop, ConvertPoints, which uses the
// same path as the single calls. Distances are measured from the milliseconds of arc directly,
// without the mapper or projection, while an area is taken from a ring laid out around the
// projection's origin. Without an open book the conversions answer FALSE or 0 and the measurements
// 0.0.
constexpr double kPi = 3.141592653589793;
constexpr double kOneOver180 = 0.005555555555555556;
// The sphere of radius 6,370,300 m.
constexpr int kSphere = 0;
// Longitudes out beyond the date line come back folded past it.
constexpr LONG kHalfTurnMsec = 648000000;
// 360 degrees of 3,600,000 milliseconds each, which still fits a 32-bit LONG.
constexpr LONG kTurnMsec = 1296000000;

// A longitude (degrees) west of -30 taken as lying east of 180, in radians
// by the area's factor.
double AreaRadians(double degrees)
{
    // -170 becomes 190, so a ring from 170 to -170 spans 20 degrees rather than 340. -30 itself
    // stays as it is.
    return (degrees < -30.0 ? degrees + 360.0 : degrees) * kPi * kOneOver180;
}

} // namespace

BOOL CKivMapEngine::GetLogPoint(LONG latitude, LONG longitude, LONG* x, LONG* y) const
{
    const CKivProjection* projection = GetProjection();
    const CMapCoord* mapper = GetMapCoord();
    // The outputs are written only on success; a caller's values stay as they were on FALSE.
    if (!m_pBook || !projection || !mapper || !x || !y)
        return FALSE;
    CDblPoint sheet;
    POINT window;
    // Read from the inside out: degrees to projection plane, plane to sheet (WorldToPlane), sheet
    // to pixels (WorldToLog).
    mapper->WorldToLog(window, mapper->WorldToPlane(sheet, projection->LatLongToPlane(MsecToLatLong(latitude, longitude))));
    *x = window.x;
    *y = window.y;
    return TRUE;
}

BOOL CKivMapEngine::GetLatLongPoint(LONG x, LONG y, LONG* latitude, LONG* longitude) const
{
    CLatLong position;
    // WindowToLatLong makes the checks for book, mapper and projection, so only the output
    // pointers are tested here.
    if (!latitude || !longitude || !WindowToLatLong(POINT{x, y}, position))
        return FALSE;
    LatLongToMsec(position, latitude, longitude);
    // Only longitudes past the date line to the east are folded: 190 degrees, 684000000, becomes
    // -612000000, which is -170. Exactly 180 stays positive.
    if (*longitude > kHalfTurnMsec)
        *longitude -= kTurnMsec;
    return TRUE;
}

LONG CKivMapEngine::GetLogPointArray(const VARIANT& latitudes, const VARIANT& longitudes, SHORT points, VARIANT* xs,
                                     VARIANT* ys) const
{
    return ConvertPoints(latitudes, longitudes, points, xs, ys, true);
}

LONG CKivMapEngine::GetLatLongPointArray(const VARIANT& xs, const VARIANT& ys, SHORT points, VARIANT* latitudes,
                                         VARIANT* longitudes) const
{
    return ConvertPoints(xs, ys, points, latitudes, longitudes, false);
}

// The array form of GetLatLongPoint does not fold longitudes past the date
// line back, as MeterToLatLong does not.
LONG CKivMapEngine::ConvertPoints(const VARIANT& in1, const VARIANT& in2, SHORT points, VARIANT* out1, VARIANT* out2,
                                  bool toWindow) const
{
    // These checks cover what GetLogPoint and WindowToLatLong need, which is why the loop can
    // leave their results unread.
    if (points < 1 || !out1 || !out2 || !m_pBook || !GetProjection() || !GetMapCoord())
        return 0;
    const CLongArrayAccess inputs[2] = {{in1, points}, {in2, points}};
    CLongArrayAccess outputs[2] = {{*out1, points}, {*out2, points}};
    // Nothing is written until both inputs and both outputs have passed, so a refused call leaves
    // no half-filled arrays.
    if (!inputs[0].HoldsLongs() || !inputs[1].HoldsLongs() || !outputs[0].IsLocked() || !outputs[1].IsLocked())
        return 0;
    for (LONG i = 0; i < points; ++i) {
        LONG first = 0;
        LONG second = 0;
        if (toWindow) {
            GetLogPoint(inputs[0].Get(i), inputs[1].Get(i), &first, &second);
        } else {
            CLatLong position;
            WindowToLatLong(POINT{inputs[0].Get(i), inputs[1].Get(i)}, position);
            LatLongToMsec(position, &first, &second);
        }
        // The first output takes x or latitude and the second y or longitude, depending on
        // toWindow.
        outputs[0].Set(i, first);
        outputs[1].Set(i, second);
    }
    return points;
}

double CKivMapEngine::GetDistance(LONG latitude1, LONG longitude1, LONG latitude2, LONG longitude2) const
{
    double distance = 0.0;
    double azimuth = 0.0;
    // MeasureOnSphere answers 0 for success. The azimuth is a by-product that is dropped here.
    return m_pBook && controlcore::MeasureOnSphere(latitude1, longitude1, latitude2, longitude2, distance, azimuth) == 0 ? distance : 0.0;
}


double CKivMapEngine::PointsDistance(const VARIANT& latitudes, const VARIANT& longitudes, SHORT points) const
{
    if (!m_pBook || points < 2)
        return 0.0;
    const CLongArrayAccess latitude(latitudes, points);
    const CLongArrayAccess longitude(longitudes, points);
    if (!latitude.HoldsLongs() || !longitude.HoldsLongs())
        return 0.0;
    // A position given twice in a row is a step of no length, not a
    // failure that would make the whole chain 0.
    double total = 0.0;
    // n points make n - 1 legs, so the last index read is points - 1.
    for (LONG i = 0; i + 1 < points; ++i) {
        if (latitude.Get(i) == latitude.Get(i + 1) && longitude.Get(i) == longitude.Get(i + 1))
            continue;
        double distance = 0.0;
        double azimuth = 0.0;
        // One leg that cannot be measured voids the whole chain; no partial sum is returned.
        if (controlcore::MeasureOnSphere(latitude.Get(i), longitude.Get(i), latitude.Get(i + 1), longitude.Get(i + 1), distance, azimuth) != 0)
            return 0.0;
        total += distance;
    }
    return total;
}

double CKivMapEngine::GetArea(const VARIANT& latitudes, const VARIANT& longitudes, SHORT points) const
{
    const CKivProjection* projection = GetProjection();
    if (!m_pBook || !projection || points < 3)
        return 0.0;
    const CLongArrayAccess latitude(latitudes, points);
    const CLongArrayAccess longitude(longitudes, points);
    if (!latitude.HoldsLongs() || !longitude.HoldsLongs())
        return 0.0;
    const double originLatitude = projection->origin.latitude * kPi * kOneOver180;
    // The origin gets the same shift as the vertices, so that their differences in longitude stay
    // consistent.
    const double originLongitude = AreaRadians(projection->origin.longitude);
    std::vector<CDblPoint> ring;
    // One place more than the points given, for the closing vertex.
    ring.reserve(static_cast<size_t>(points) + 1);
    for (LONG i = 0; i < points; ++i) {
        const CLatLong position = MsecToLatLong(latitude.Get(i), longitude.Get(i));
        CDblPoint plane;
        if (ConvertGeodetic(position.latitude * kPi * kOneOver180, AreaRadians(position.longitude), &plane.x, &plane.y,
                            originLatitude, originLongitude, kSphere) != 0)
            return 0.0;
        ring.push_back(plane);
    }
    const LONG last = points - 1;
    // The ring must end where it starts. The test uses the host's whole numbers, not the computed
    // plane values: A, B, C gets a fourth vertex, while A, B, C, A is left as it is.
    if (latitude.Get(0) != latitude.Get(last) || longitude.Get(0) != longitude.Get(last))
        ring.push_back(ring.front());
    double area = 0.0;
    // A ring that IsSimplePolygon refuses gives 0.0, the same answer as a failed call.
    return IsSimplePolygon(ring.data(), static_cast<int>(ring.size()), area) ? area : 0.0;
}

} // namespace vstrnct2
