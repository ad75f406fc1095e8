/*
 * Checks the plane projections against independently written formulas, fixed values and their own
 * inverses. A series in the third flattening judges the Gauss-Krueger forward direction, and an
 * atanh form of the isometric latitude judges the Mercator northing; the inverses are judged by
 * sending positions to the plane and back over grids that cover Japan. Each projection is given
 * its origin and scale through Init or CreateKivProjection before it converts anything. Angles are
 * degrees at the interface and radians inside the formulas, and plane coordinates are metres with
 * x to the east and y to the north.
 */
#include "foundation/angle.h"
#include "foundation/projection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kBesselA = 6377397.155;
// The two squared eccentricities part at the tenth decimal and are not interchangeable: kSheetE2
// goes with the Gauss-Krueger oracle, kTableE2 with Mercator on the ellipsoid. Swapping them would
// move a Mercator northing at 46 N by about 0.6 mm, far beyond the 1e-6 m allowed there.
constexpr double kSheetE2 = 0.006674372231315;
constexpr double kTableE2 = 0.006674372096835323;
const CLatLong kTokyoOrigin(36.0, 139.0 + 50.0 / 60.0);

// Transverse Mercator by Krueger's series in the third flattening n (to
// n^4), an oracle independent of the sheet series: sub-millimetre to far
// beyond a sheet's width.
class KruegerTransverseMercator {
public:
    KruegerTransverseMercator(double a, double e2, double k0, const CLatLong& origin)
        : m_k0(k0), m_lng0(origin.longitude)
    {
        // Flattening from the squared eccentricity, then the third flattening: for the Bessel
        // figures f is about 0.0033428 and n about 0.0016742, so terms beyond n^4 are negligible
        // here.
        const double f = 1 - std::sqrt(1 - e2);
        m_n = f / (2 - f);
        const double n2 = m_n * m_n, n3 = n2 * m_n, n4 = n3 * m_n;
        // Radius of the circle whose quarter is as long as the quarter meridian: about 6,366,742 m
        // for Bessel, which times pi/2 gives the 10,000,856 m that the MeridianArc test expects.
        m_rectifying = a / (1 + m_n) * (1 + n2 / 4 + n4 / 64);
        m_alpha[0] = m_n / 2 - 2 * n2 / 3 + 5 * n3 / 16 + 41 * n4 / 180;
        m_alpha[1] = 13 * n2 / 48 - 3 * n3 / 5 + 557 * n4 / 1440;
        m_alpha[2] = 61 * n3 / 240 - 103 * n4 / 140;
        m_alpha[3] = 49561 * n4 / 161280;
        double eta0;
        // Must come last, since XiEta reads m_n and m_alpha. On the central meridian eta is 0, so
        // eta0 is not needed.
        XiEta(DegToRad(origin.latitude), 0, m_xi0, eta0);
    }

    CDblPoint Forward(double lat, double lng) const
    {
        double xi, eta;
        XiEta(DegToRad(lat), DegToRad(lng - m_lng0), xi, eta);
        // eta runs east and xi north; taking off m_xi0 puts the zero of y at the origin's latitude
        // instead of the equator.
        return CDblPoint(m_k0 * m_rectifying * eta, m_k0 * m_rectifying * (xi - m_xi0));
    }

private:
    // Takes radians, with dl counted from the central meridian. phi must stay off the poles, where
    // atanh of the sine is infinite.
    void XiEta(double phi, double dl, double& xi, double& eta) const
    {
        // First eccentricity regained from n, as e^2 = 4n / (1 + n)^2, so that the class need not
        // keep e2.
        const double e = 2 * std::sqrt(m_n) / (1 + m_n);
        // t is the tangent of the conformal latitude, which carries the ellipsoid onto a sphere;
        // the next two lines are then the spherical transverse Mercator.
        const double t = std::sinh(std::atanh(std::sin(phi)) - e * std::atanh(e * std::sin(phi)));
        const double xiPrime = std::atan2(t, std::cos(dl));
        const double etaPrime = std::atanh(std::sin(dl) / std::sqrt(1 + t * t));
        xi = xiPrime;
        eta = etaPrime;
        // The sines and cosines take the uncorrected xiPrime and etaPrime in every term; feeding
        // the growing sums back in would give a different series. With dl = 0 the sinh factors
        // vanish and eta stays 0.
        for (int j = 1; j <= 4; ++j) {
            xi += m_alpha[j - 1] * std::sin(2 * j * xiPrime) * std::cosh(2 * j * etaPrime);
            eta += m_alpha[j - 1] * std::cos(2 * j * xiPrime) * std::sinh(2 * j * etaPrime);
        }
    }

    double m_k0;
    double m_lng0;
    double m_n = 0;
    double m_rectifying = 0;
    double m_alpha[4] = {};
    double m_xi0 = 0;
};

// Normal Mercator northing through the isometric latitude written with
// atanh, independent of the logarithm form of the projection.
double MercatorNorthing(double lat, double lat0, double a, double e2)
{
    const double e = std::sqrt(e2);
    const auto psi = [&](double phi) { return std::atanh(std::sin(phi)) - e * std::atanh(e * std::sin(phi)); };
    const double phi0 = DegToRad(lat0);
    // Radius of the parallel at lat0, which makes the scale true there; at lat0 = 0 it is simply
    // a. With e2 = 0 the same formulas give the sphere.
    const double k = std::cos(phi0) * a / std::sqrt(1 - e2 * std::sin(phi0) * std::sin(phi0));
    return k * (psi(DegToRad(lat)) - psi(phi0));
}

// The larger of the two errors, in degrees. Longitudes are subtracted without wrapping, so 181
// against -179 would count as 360; callers stay clear of the 180th meridian.
double RoundTripError(const CKivProjection& projection, const CLatLong& position)
{
    const CLatLong back = projection.PlaneToLatLong(projection.LatLongToPlane(position));
    return std::max(std::fabs(back.latitude - position.latitude), std::fabs(back.longitude - position.longitude));
}

TEST(Projection, InitFoldsTheOriginAndTypesChooseTheClass)
{
    struct FoldCase { double longitude; double stored; };
    // One turn is added or taken off only beyond the range: 200 becomes -160 and -190 becomes 170,
    // while 180 and -180 both stay as given.
    for (const FoldCase& c : {FoldCase{200, -160}, FoldCase{-190, 170}, FoldCase{180, 180}, FoldCase{-180, -180}}) {
        CKivGaussKrugerProjection projection;
        CLatLong origin;
        origin.latitude = 35;
        origin.longitude = c.longitude;  // unfolded, as a stored origin may be
        projection.Init(origin, 0.9999, 0);
        EXPECT_EQ(projection.origin.longitude, c.stored);
        EXPECT_EQ(projection.origin.latitude, 35);
        EXPECT_EQ(projection.scale, 0.9999);
        EXPECT_EQ(projection.kind, 0);
    }

    struct TypeCase { int type; int kind; double scale; int ellipsoid; };  // ellipsoid -1: Gauss-Krueger
    // Types 1 and 2 ignore the 0.9999 asked for and keep scale 1.0; their ellipsoid is the type
    // less one. Types outside the known ones, here 3 and -1, fall back to Gauss-Krueger.
    const TypeCase types[] = {
        {0, 0, 0.9999, -1}, {1, 1, 1.0, 0}, {2, 1, 1.0, 1}, {3, 0, 0.9999, -1}, {-1, 0, 0.9999, -1},
    };
    for (const TypeCase& c : types) {
        const std::unique_ptr<CKivProjection> projection = CreateKivProjection(c.type, kTokyoOrigin, 0.9999);
        EXPECT_EQ(projection->kind, c.kind) << c.type;
        EXPECT_EQ(projection->scale, c.scale) << c.type;
        EXPECT_EQ(projection->origin.latitude, kTokyoOrigin.latitude);
        const auto* mercator = dynamic_cast<const CKivMercatorProjection*>(projection.get());
        if (c.ellipsoid < 0) {
            EXPECT_NE(dynamic_cast<const CKivGaussKrugerProjection*>(projection.get()), nullptr) << c.type;
        } else {
            ASSERT_NE(mercator, nullptr) << c.type;
            EXPECT_EQ(mercator->ellipsoid, c.ellipsoid);
        }
    }
}

TEST(Projection, MeridianArc)
{
    // Quarter meridian of the Bessel ellipsoid, 10,000,855.76 m, and the
    // sign of an arc taken southward.
    const double quarter = MeridianArc(0.0, kPi / 2);
    EXPECT_NEAR(quarter, 10000855.76, 0.01);
    EXPECT_DOUBLE_EQ(MeridianArc(0.6, 0.5), -MeridianArc(0.5, 0.6));
    EXPECT_EQ(MeridianArc(0.6, 0.6), 0.0);
}

TEST(GaussKruger, OriginAndDirections)
{
    CKivGaussKrugerProjection projection;
    projection.Init(kTokyoOrigin, 0.9999, 0);
    const CDblPoint origin = projection.LatLongToPlane(kTokyoOrigin);
    EXPECT_NEAR(origin.x, 0.0, 1e-9);
    EXPECT_NEAR(origin.y, 0.0, 1e-9);
    const CLatLong back = projection.PlaneToLatLong(CDblPoint(0, 0));
    EXPECT_NEAR(back.latitude, 36.0, 1e-12);
    EXPECT_NEAR(back.longitude, kTokyoOrigin.longitude, 1e-12);

    const CDblPoint northEast = projection.LatLongToPlane(CLatLong(36.5, 140.5));
    EXPECT_GT(northEast.x, 0);
    EXPECT_GT(northEast.y, 0);

    // Across the 180th meridian: -179 is taken as 181, and a result of 181
    // comes back as -179.
    projection.Init(CLatLong(36.0, 180.0), 0.9999, 0);
    // One degree of longitude at 36 N is about 90 km, hence the bounds below. Without the fold the
    // offset would be -359 degrees instead of 1.
    const CDblPoint across = projection.LatLongToPlane(CLatLong(36.0, -179.0));
    EXPECT_GT(across.x, 80000);
    EXPECT_LT(across.x, 100000);
    const CLatLong returned = projection.PlaneToLatLong(across);
    EXPECT_NEAR(returned.longitude, -179.0, 1e-9);

    const CLatLong nan = projection.PlaneToLatLong(CDblPoint(std::numeric_limits<double>::quiet_NaN(), 0));
    EXPECT_TRUE(std::isnan(nan.latitude) || std::isnan(nan.longitude));
    // Plane values far off the earth end the footpoint search instead of
    // hanging it.
    projection.PlaneToLatLong(CDblPoint(0, 1e12));
}

TEST(GaussKruger, ForwardAgreesWithKruegerSeries)
{
    // Within 3 degrees of the central meridian the sheet series stays within
    // 0.1 mm of the exact projection (measured 0.05 mm at 3 degrees).
    CKivGaussKrugerProjection projection;
    projection.Init(kTokyoOrigin, 0.9999, 0);
    const KruegerTransverseMercator oracle(kBesselA, kSheetE2, 0.9999, kTokyoOrigin);
    for (double lat = 20; lat <= 46; lat += 1) {
        for (double offset : {-3.0, -2.0, -0.5, 0.0, 1.0, 2.5, 3.0}) {
            const double lng = kTokyoOrigin.longitude + offset;
            const CDblPoint plane = projection.LatLongToPlane(CLatLong(lat, lng));
            const CDblPoint expected = oracle.Forward(lat, lng);
            EXPECT_NEAR(plane.x, expected.x, 1e-4) << lat << ", " << offset;
            EXPECT_NEAR(plane.y, expected.y, 1e-4) << lat << ", " << offset;
        }
    }
}

TEST(GaussKruger, RoundTrip)
{
    // Within 2 degrees of the central meridian over all of Japan the inverse
    // returns the input within 1e-9 degrees; at 3 degrees the series' own
    // error shows (measured up to 4.7e-9 degrees, 0.5 mm, at 20 N with the
    // origin at 36 N; 2.2e-10 degrees at 35.5 N).
    struct Case { double lat0; double lng0; double scale; double maxOffset; double tolerance; };
    const Case cases[] = {
        {36.0, 139.0 + 50.0 / 60.0, 0.9999, 2.0, 1e-9},
        {33.0, 129.5, 0.9999, 2.0, 1e-9},
        {44.0, 144.25, 0.9999, 2.0, 1e-9},
        {36.0, 139.0 + 50.0 / 60.0, 1.0, 2.0, 1e-9},
        {36.0, 139.0 + 50.0 / 60.0, 0.9999, 3.0, 1e-8},
    };
    for (const Case& c : cases) {
        CKivGaussKrugerProjection projection;
        projection.Init(CLatLong(c.lat0, c.lng0), c.scale, 0);
        // Steps of an eighth of maxOffset, 0.25 or 0.375 degrees, are exact in binary, so both
        // outer edges are reached: 53 latitudes by 17 offsets, 901 positions a case.
        double worst = 0;
        for (double lat = 20; lat <= 46; lat += 0.5)
            for (double offset = -c.maxOffset; offset <= c.maxOffset; offset += c.maxOffset / 8)
                worst = std::max(worst, RoundTripError(projection, CLatLong(lat, c.lng0 + offset)));
        EXPECT_LT(worst, c.tolerance) << c.lat0 << ", " << c.lng0 << " within " << c.maxOffset;
    }

    CKivGaussKrugerProjection projection;
    projection.Init(kTokyoOrigin, 0.9999, 0);
    EXPECT_LT(RoundTripError(projection, CLatLong(35.5, kTokyoOrigin.longitude + 3.0)), 1e-9);
    EXPECT_LT(RoundTripError(projection, CLatLong(35.5, kTokyoOrigin.longitude - 3.0)), 1e-9);
}

TEST(Mercator, ForwardValues)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case { int ellipsoid; CLatLong origin; CLatLong position; double x; double y; };
    // In the second row -35 is taken as 325, which lies 190 degrees east of 135; -30 is not moved
    // and gives -165. For a pole or a NaN latitude both coordinates are 0, x included.
    const Case cases[] = {
        {0, {0, 0}, {0, 1}, 6370300.0 * kPi / 180, 0.0},
        {0, {0, 135}, {0, -35}, 6370300.0 * DegToRad(190), 0.0},  // west of -30: east of 180
        {0, {0, 135}, {0, -30}, 6370300.0 * DegToRad(-165), 0.0},
        {0, {0, 0}, {90, 10}, 0.0, 0.0},                           // the pole
        {1, {0, 0}, {-90, 10}, 0.0, 0.0},
        {1, {0, 0}, {nan, 10}, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        CKivMercatorProjection projection(c.ellipsoid);
        projection.Init(c.origin, 1.0, 1);
        const CDblPoint plane = projection.LatLongToPlane(c.position);
        EXPECT_NEAR(plane.x, c.x, 1e-6) << c.position.latitude << ", " << c.position.longitude;
        EXPECT_NEAR(plane.y, c.y, 1e-6) << c.position.latitude << ", " << c.position.longitude;
    }

    CKivMercatorProjection sphere(0);
    sphere.Init(CLatLong(0, 0), 1.0, 1);
    EXPECT_NEAR(sphere.LatLongToPlane(CLatLong(0, 1)).x, 111182.71, 0.005);
    // Only the pole itself gives zeros; a latitude just short of it still has a large, finite
    // northing.
    const CDblPoint nearPole = sphere.LatLongToPlane(CLatLong(89.9999, 0));
    EXPECT_TRUE(std::isfinite(nearPole.y));
    EXPECT_GT(nearPole.y, 0);

    // The northing against the isometric latitude in its other form.
    for (int ellipsoid : {0, 1}) {
        const double a = ellipsoid ? kBesselA : 6370300.0;
        const double e2 = ellipsoid ? kTableE2 : 0.0;
        // Origin 35 tests both the scale taken at the origin and negative northings, from the
        // latitudes south of it.
        for (double lat0 : {0.0, 35.0}) {
            CKivMercatorProjection projection(ellipsoid);
            projection.Init(CLatLong(lat0, 135), 1.0, 1);
            for (double lat = 20; lat <= 46; lat += 2)
                EXPECT_NEAR(projection.LatLongToPlane(CLatLong(lat, 140)).y, MercatorNorthing(lat, lat0, a, e2), 1e-6)
                    << ellipsoid << ", " << lat;
        }
    }
}

TEST(Mercator, InverseOfNorthingsOffTheMap)
{
    const double inf = std::numeric_limits<double>::infinity();
    for (int ellipsoid : {0, 1}) {
        CKivMercatorProjection projection(ellipsoid);
        projection.Init(CLatLong(35, 135), 1.0, 1);
        // The whole position becomes zero, not just the latitude: x = 1000 alone would give a
        // longitude near 135.01.
        for (double y : {inf, -inf, std::numeric_limits<double>::quiet_NaN()}) {
            const CLatLong position = projection.PlaneToLatLong(CDblPoint(1000, y));
            EXPECT_EQ(position.latitude, 0.0);
            EXPECT_EQ(position.longitude, 0.0);
        }
    }
}

TEST(Mercator, RoundTripOverJapan)
{
    // Projection types 1 and 2 over 20-46 N x 122-154 E. Under a stop rule on
    // the residual alone about one latitude in twenty of this grid came back
    // spherical on the ellipsoid, up to 0.19 degrees off.
    for (int type : {1, 2}) {
        for (const CLatLong& origin : {CLatLong(0, 135), CLatLong(35, 139), CLatLong(46, 154)}) {
            const std::unique_ptr<CKivProjection> projection = CreateKivProjection(type, origin, 1.0);
            // The latitude bound of 46.0001 leaves room for the rounding that repeated steps of
            // 0.1 gather, so that the row at 46 is not lost.
            double worst = 0;
            for (double lat = 20; lat <= 46.0001; lat += 0.1)
                for (double lng = 122; lng <= 154; lng += 1)
                    worst = std::max(worst, RoundTripError(*projection, CLatLong(lat, lng)));
            EXPECT_LT(worst, 1e-9) << "type " << type << " origin " << origin.latitude;
        }
    }
}

} // namespace
