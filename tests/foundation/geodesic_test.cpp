/*
 * Checks the ellipsoid table, the small vector helpers and the geodesic routines built around
 * them: distance with azimuths, the equal-area plane and the destination point on a sphere. The
 * routines take radians and metres, return a status that is 0 on success and write results through
 * pointers. Ellipsoid 0 is a sphere, so its results can be held against closed formulas; the
 * others are held against reference figures. Outputs start at a marker value, which shows whether
 * a failing call has written to them.
 */
#include "foundation/angle.h"
#include "foundation/ellipsoid.h"
#include "foundation/geodesic.h"
#include "foundation/vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Must equal both axes of ellipsoid 0 in the table below, since the formulas here are compared
// with that ellipsoid to within a micrometre.
constexpr double kSphereRadius = 6370300.0;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Marks an output as not written. It lies outside the range of an angle in radians, so a latitude
// or azimuth cannot match it by chance.
constexpr double kUnset = 99.0;

// Great-circle distance and start azimuth on the sphere by the haversine and
// the spherical triangle, an oracle independent of the section-plane method.
double Haversine(double lat1, double lng1, double lat2, double lng2)
{
    const double h = std::pow(std::sin((lat2 - lat1) / 2), 2) +
                     std::cos(lat1) * std::cos(lat2) * std::pow(std::sin((lng2 - lng1) / 2), 2);
    // h is the squared sine of half the central angle, so twice its arcsine is the angle, and the
    // radius turns that into metres.
    return 2 * kSphereRadius * std::asin(std::sqrt(h));
}

double SphereAzimuth(double lat1, double lng1, double lat2, double lng2)
{
    // The east part comes first and the north part second, so the angle runs clockwise from north:
    // due east gives pi/2.
    const double azimuth = std::atan2(std::sin(lng2 - lng1) * std::cos(lat2),
                                      std::cos(lat1) * std::sin(lat2) -
                                          std::sin(lat1) * std::cos(lat2) * std::cos(lng2 - lng1));
    // atan2 answers between -pi and pi, while azimuths here run from 0 to 2 pi. Due west, -pi/2,
    // becomes 3 pi/2.
    return azimuth < 0 ? azimuth + 2 * kPi : azimuth;
}

TEST(Ellipsoid, Table)
{
    struct Case { int index; double a, b, e2; };
    const Case cases[] = {
        {0, 6370300.0, 6370300.0, 0.0},
        {1, 6377397.155, 6356078.96325, 0.006674372096835323},
        {2, 6378249.14533, 6356514.99, 0.006803473745265834},
        {3, 6378388.0, 6356911.94613, 0.006722670021691465},
        {4, 6378137.0, 6356752.314, 0.006694380066764658},
    };
    for (const Case& c : cases) {
        CEllipsoid record;
        EXPECT_EQ(GetEllipsoid(c.index, &record), 0);
        EXPECT_EQ(record.a, c.a);
        EXPECT_EQ(record.b, c.b);
        EXPECT_EQ(record.e2, c.e2);
    }
    // These are the indices just outside 0 to 4. The record is filled beforehand so that a write
    // on failure would show.
    for (int bad : {-1, 5}) {
        CEllipsoid record{1, 2, 3};
        EXPECT_EQ(GetEllipsoid(bad, &record), -2);
        EXPECT_EQ(record.a, 1);
        EXPECT_EQ(record.b, 2);
        EXPECT_EQ(record.e2, 3);
    }
}

TEST(Vector3, Operations)
{
    const CVector3 a{1, 2, 3};
    const CVector3 b{4, 5, 6};
    // Worked by hand: 1*4 + 2*5 + 3*6 is 32, and the cross product is (2*6 - 3*5, 3*4 - 1*6, 1*5 -
    // 2*4), or (-3, 6, -3).
    EXPECT_EQ(Dot3(a, b), 32.0);
    CVector3 out;
    Cross3(a, b, &out);
    EXPECT_EQ(out.x, -3.0);
    EXPECT_EQ(out.y, 6.0);
    EXPECT_EQ(out.z, -3.0);
    Sub3(a, b, &out);
    EXPECT_EQ(out.x, -3.0);

    struct Case { CVector3 v; double length; int normalized; };
    // A zero vector has a length but no direction, so just Normalize3 fails on it. With a NaN
    // component both report -1.
    const Case cases[] = {
        {{3, 4, 0}, 5.0, 0},
        {{0, 0, 0}, 0.0, -1},
        {{kNaN, 0, 0}, -1.0, -1},
    };
    for (const Case& c : cases) {
        CVector3 v = c.v;
        EXPECT_EQ(Length3(&v), c.length);
        EXPECT_EQ(Normalize3(&v), c.normalized);
        // The untouched vector is compared by y because x is NaN in one case, and NaN does not
        // equal itself.
        if (c.normalized == 0)
            EXPECT_DOUBLE_EQ(Length3(&v), 1.0);
        else
            EXPECT_EQ(v.y, c.v.y) << "a vector that cannot be normalised is left as it was";
    }
}

TEST(GeodesicDistance, ReferenceValues)
{
    const double tokyoLat = DegToRad(35.681236), tokyoLng = DegToRad(139.767125);
    const double osakaLat = DegToRad(34.702485), osakaLng = DegToRad(135.495951);
    // azimuth1 is the direction at the first point towards the second, azimuth2 the direction at
    // the second point back to the first. A tolerance of 0 asks for exact equality.
    struct Case {
        double lat1, lng1, lat2, lng2;
        int ellipsoid;
        int status;
        double distance, azimuth1, azimuth2;  // metres and radians
        double tolerance;                     // metres
        double angleTolerance;                // radians
    };
    // On the sphere 0.01 radians along the equator is 0.01 * 6370300, or 63703 metres. Going east
    // the start azimuth is pi/2 and the way back 3 pi/2, and swapping the points swaps the two.
    // Two equal points define no plane, so the status is -1, yet distance 0 and azimuths -1 are
    // written.
    const Case cases[] = {
        {0, 0, 0, 0.01, 0, 0, 63703.0, kPi / 2, 3 * kPi / 2, 1e-6, 1e-12},
        {0, 0.01, 0, 0, 0, 0, 63703.0, 3 * kPi / 2, kPi / 2, 1e-6, 1e-12},
        {0.6, 2.4, 0.61, 2.4, 0, 0, 0.01 * kSphereRadius, 0, kPi, 1e-6, 0},  // due north
        {0.61, 2.4, 0.6, 2.4, 0, 0, 0.01 * kSphereRadius, kPi, 0, 1e-6, 0},  // due south
        {tokyoLat, tokyoLng, osakaLat, osakaLng, 1, 0, 403780.0, DegToRad(255.64), DegToRad(73.18), 10.0,
         DegToRad(0.005)},
        {tokyoLat, tokyoLng, osakaLat, osakaLng, 0, 0, 403010.0, DegToRad(255.57), DegToRad(73.11), 10.0,
         DegToRad(0.005)},
        {0.6, 2.4, 0.6, 2.4, 1, -1, 0.0, -1.0, -1.0, 0.0, 0.0},  // no section plane
        // Both on the equator, either side of the 180th meridian: the short
        // way round, 2 degrees, not -358 degrees.
        {0, DegToRad(179), 0, DegToRad(-179), 0, 0, DegToRad(2) * kSphereRadius, kPi / 2, 3 * kPi / 2, 1e-6, 0},
        {0, DegToRad(-179), 0, DegToRad(179), 0, 0, DegToRad(2) * kSphereRadius, 3 * kPi / 2, kPi / 2, 1e-6, 0},
    };
    for (const Case& c : cases) {
        double distance = kUnset, azimuth1 = kUnset, azimuth2 = kUnset;
        EXPECT_EQ(GeodesicDistance(c.lat1, c.lng1, c.lat2, c.lng2, &distance, &azimuth1, &azimuth2, c.ellipsoid),
                  c.status);
        EXPECT_NEAR(distance, c.distance, c.tolerance) << c.lat1 << ", " << c.lng1;
        EXPECT_NEAR(azimuth1, c.azimuth1, c.angleTolerance) << c.lat1 << ", " << c.lng1;
        EXPECT_NEAR(azimuth2, c.azimuth2, c.angleTolerance) << c.lat1 << ", " << c.lng1;
    }
}

TEST(GeodesicDistance, SphereAgreesWithGreatCircle)
{
    struct Case { double lat1, lng1, lat2, lng2; };
    const Case cases[] = {
        {35.681236, 139.767125, 34.702485, 135.495951},
        {43.06417, 141.34694, 26.2125, 127.68111},   // the length of the country
        {-33.9, 151.2, 35.7, 139.7},                 // across the equator
        {10, 170, 20, -170},                          // across the 180th meridian
        {35, 139, 35, 140},                           // along a parallel
    };
    for (const Case& c : cases) {
        const double lat1 = DegToRad(c.lat1), lng1 = DegToRad(c.lng1);
        const double lat2 = DegToRad(c.lat2), lng2 = DegToRad(c.lng2);
        double distance = kUnset, azimuth1 = kUnset, azimuth2 = kUnset;
        ASSERT_EQ(GeodesicDistance(lat1, lng1, lat2, lng2, &distance, &azimuth1, &azimuth2, 0), 0);
        EXPECT_NEAR(distance, Haversine(lat1, lng1, lat2, lng2), 1e-6) << c.lat1 << ", " << c.lng1;
        EXPECT_NEAR(azimuth1, SphereAzimuth(lat1, lng1, lat2, lng2), 1e-9);
        // The azimuth at the second point looks back to the first, so the formula is given the
        // points in reverse order. No wrapping of the longitudes is needed for the formulas, since
        // they use them just inside sines and cosines.
        EXPECT_NEAR(azimuth2, SphereAzimuth(lat2, lng2, lat1, lng1), 1e-9);
    }
}

TEST(GeodesicDistance, MeridianPairsWriteTheirAzimuths)
{
    // A section plane through the earth's axis: the azimuths are due north or
    // due south and always written on success.
    struct Case { double lat1, lat2, lng; int ellipsoid; double azimuth1, azimuth2; };
    // The second point lies north of the first when its latitude is larger, giving 0 out and pi
    // back. The pairs cover longitude 0 and another meridian, a crossing of the equator and a
    // start close to the pole.
    const Case cases[] = {
        {0.3, 0.9, 0.0, 1, 0, kPi},
        {0.9, 0.3, 0.0, 1, kPi, 0},
        {-1.2, 1.2, 0.0, 4, 0, kPi},
        {1.5707, 1.5, 0.0, 1, kPi, 0},
        {0.6, 0.61, 2.4, 1, 0, kPi},
    };
    for (const Case& c : cases) {
        double distance = kUnset, azimuth1 = kUnset, azimuth2 = kUnset;
        ASSERT_EQ(GeodesicDistance(c.lat1, c.lng, c.lat2, c.lng, &distance, &azimuth1, &azimuth2, c.ellipsoid), 0);
        EXPECT_EQ(azimuth1, c.azimuth1) << c.lat1 << " to " << c.lat2;
        EXPECT_EQ(azimuth2, c.azimuth2) << c.lat1 << " to " << c.lat2;
        EXPECT_GT(distance, 0.0);
    }
}

TEST(GeodesicDistance, Failures)
{
    double distance = kUnset, azimuth1 = kUnset, azimuth2 = kUnset;
    EXPECT_EQ(GeodesicDistance(0.6, 2.4, 0.61, 2.4, &distance, &azimuth1, &azimuth2, 5), -10);
    EXPECT_EQ(GeodesicDistance(0.6, 2.4, 0.61, 2.4, &distance, &azimuth1, &azimuth2, -1), -10);
    // The outputs are checked here, after the two bad ellipsoid indices and before the NaN call,
    // so they speak for the -10 failures alone.
    EXPECT_EQ(distance, kUnset);
    EXPECT_EQ(azimuth1, kUnset);
    EXPECT_EQ(azimuth2, kUnset);
    EXPECT_EQ(GeodesicDistance(kNaN, 2.4, 0.61, 2.4, &distance, &azimuth1, &azimuth2, 1), -2);
}

TEST(ConvertGeodetic, EqualAreaPlane)
{
    struct Case { double lat, lng, lat0, lng0; int ellipsoid; int status; double x, y; };
    // The longitude difference is brought into the half turn either side of the origin: from 3.0
    // to -3.0 it is -6, and adding 2 pi gives about 0.283, a short step east. With the origin on
    // the equator y is the radius times the sine of the latitude. A latitude 4e-16 past the pole
    // counts as rounding and is clamped, while 1e-14 is refused. Refused input leaves x and y as
    // they were.
    const Case cases[] = {
        {0.1, 0.1, 0, 0, 0, 0, 637030.0, kSphereRadius * std::sin(0.1)},
        {0.1, -3.0, 0, 3.0, 0, 0, kSphereRadius * (-6 + 2 * kPi), kSphereRadius * std::sin(0.1)},
        {0.1, 3.0, 0, -3.0, 0, 0, kSphereRadius * (6 - 2 * kPi), kSphereRadius * std::sin(0.1)},
        {0.1, 0.2, 0, -3.0, 0, 0, kSphereRadius * (3.2 - 2 * kPi), kSphereRadius * std::sin(0.1)},
        {kPi / 2 + 4e-16, 0, 0, 0, 0, 0, 0.0, kSphereRadius},  // clamped to the pole
        {0.1, kPi, 0, -3.0, 0, -1, kUnset, kUnset},                       // 180 degrees east of a western origin
        {kPi / 2 + 1e-14, 0, 0, 0, 0, -1, kUnset, kUnset},
        {0, kPi + 1e-14, 0, 0, 0, -1, kUnset, kUnset},
        {0, 0, 0, 3.2, 0, -1, kUnset, kUnset},
        {0, 0, 1.6, 0, 0, -1, kUnset, kUnset},
        {0, 0, 0, 0, 5, -1, kUnset, kUnset},
        {kNaN, 0, 0, 0, 0, -1, kUnset, kUnset},
        {0, 0, kNaN, 0, 0, -1, kUnset, kUnset},
    };
    for (const Case& c : cases) {
        double x = kUnset, y = kUnset;
        EXPECT_EQ(ConvertGeodetic(c.lat, c.lng, &x, &y, c.lat0, c.lng0, c.ellipsoid), c.status) << c.lat << ", "
                                                                                                   << c.lng;
        EXPECT_NEAR(x, c.x, 1e-6) << c.lat << ", " << c.lng;
        EXPECT_NEAR(y, c.y, 1e-6) << c.lat << ", " << c.lng;
    }

    // A cell of latitude and longitude keeps its area on the sphere, whatever
    // the origin parallel: R^2 * dLng * (sin lat2 - sin lat1).
    for (double lat0 : {0.0, 0.6, -1.0}) {
        // The origin parallel stretches one axis and shrinks the other by the same factor, so lat0
        // must drop out of the product. The cell is 0.1 radians wide, from 2.3 to 2.4.
        double x1, y1, x2, y2;
        ASSERT_EQ(ConvertGeodetic(0.5, 2.3, &x1, &y1, lat0, 2.35, 0), 0);
        ASSERT_EQ(ConvertGeodetic(0.6, 2.4, &x2, &y2, lat0, 2.35, 0), 0);
        const double area = kSphereRadius * kSphereRadius * 0.1 * (std::sin(0.6) - std::sin(0.5));
        EXPECT_NEAR((x2 - x1) * (y2 - y1), area, area * 1e-12) << lat0;
    }

    // On the Bessel ellipsoid an easting along the origin parallel is the
    // length of that parallel's arc.
    double x, y;
    ASSERT_EQ(ConvertGeodetic(0.6, 2.41, &x, &y, 0.6, 2.4, 1), 0);
    const double e2 = 0.006674372096835323;
    // The radius of a parallel on an ellipsoid is a * cos(lat) / sqrt(1 - e2 * sin(lat)^2). The
    // point lies 0.01 radians east of the origin on the same parallel, so x is that radius times
    // 0.01 and y is 0.
    const double parallelRadius = 6377397.155 * std::cos(0.6) / std::sqrt(1 - e2 * std::sin(0.6) * std::sin(0.6));
    EXPECT_NEAR(x, parallelRadius * 0.01, 1e-6);
    EXPECT_NEAR(y, 0.0, 1e-9);
}

TEST(SphereDestinationPoint, Destinations)
{
    struct Case { double lat, lng, distance, azimuth; int status; double toLat, toLng; };
    // A quarter of the circumference from the equator ends at a pole. There the latitude is
    // written but no longitude exists, so that output stays unset and the status is -10 for the
    // north or -20 for the south. Starting at a pole gives -1 and input that is not finite gives
    // -2, both without writing.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, 0},
        {0, 0, kSphereRadius * kPi / 2, 0, -10, kPi / 2, kUnset},      // the north pole
        {0, 0, kSphereRadius * kPi / 2, kPi, -20, -kPi / 2, kUnset},   // the south pole
        {0, 0, kSphereRadius * 0.01, kPi / 2, 0, 0, 0.01},             // east along the equator
        {0.6, 2.4, kSphereRadius * 0.01, 0, 0, 0.61, 2.4},             // north along a meridian
        {kPi / 2, 0, 1000, 0, -1, kUnset, kUnset},                     // start at a pole
        {-kPi / 2, 0, 1000, 0, -1, kUnset, kUnset},
        {kNaN, 0, 1000, 0, -2, kUnset, kUnset},
        {0, 0, kNaN, 0, -2, kUnset, kUnset},
        {0, 0, 1000, std::numeric_limits<double>::infinity(), -2, kUnset, kUnset},
    };
    for (const Case& c : cases) {
        double lat = kUnset, lng = kUnset;
        EXPECT_EQ(SphereDestinationPoint(c.lat, c.lng, c.distance, c.azimuth, &lat, &lng), c.status) << c.distance;
        EXPECT_NEAR(lat, c.toLat, 1e-12) << c.distance;
        EXPECT_NEAR(lng, c.toLng, 1e-12) << c.distance;
    }

    // There and back: the distance and start azimuth to the destination are
    // the ones travelled.
    const double lat1 = DegToRad(35.681236), lng1 = DegToRad(139.767125);
    // One azimuth from each quadrant, in order north-east, south-east, south-west and north-west,
    // so a wrong sign in either component would show.
    for (double azimuth : {0.3, 1.8, 4.46, 6.0}) {
        double lat2, lng2;
        ASSERT_EQ(SphereDestinationPoint(lat1, lng1, 403013.0, azimuth, &lat2, &lng2), 0);
        double distance, azimuth1, azimuth2;
        ASSERT_EQ(GeodesicDistance(lat1, lng1, lat2, lng2, &distance, &azimuth1, &azimuth2, 0), 0);
        EXPECT_NEAR(distance, 403013.0, 1e-6);
        EXPECT_NEAR(azimuth1, azimuth, 1e-10);
    }
}

} // namespace
