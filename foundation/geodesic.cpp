#include "geodesic.h"

#include "angle.h"
#include "ellipsoid.h"
#include "vector3.h"

#include <cmath>

namespace {

constexpr double kTwoPi = 2.0 * kPi;

bool NearPlusOne(double value)
{
    return 0.999999999999999 <= value && value <= 1.000000000000001;
}

bool NearMinusOne(double value)
{
    return -1.000000000000001 <= value && value <= -0.999999999999999;
}

// The geocentric position divided by the semi-minor axis.
CVector3 ScaledPosition(double latitude, double longitude, const CEllipsoid& e, double r)
{
    const double sine = std::sin(latitude);
    const double w = std::sqrt(1.0 - e.e2 * sine * sine);
    const double c = r * std::cos(latitude) / w;
    return {c * std::cos(longitude), c * std::sin(longitude), sine / (w * r)};
}

// Cosine of the azimuth at `from` toward `to`: the angle between the
// meridian plane and the section plane, both through the surface normal.
int AzimuthCosine(const CVector3& from, const CVector3& to, double r, double* cosine)
{
    const CVector3 normal{from.x, from.y, from.z * r * r};
    CVector3 towardPole;
    CVector3 towardOther;
    Sub3(CVector3{0.0, 0.0, 1.0}, from, &towardPole);
    Sub3(to, from, &towardOther);
    CVector3 meridian;
    CVector3 section;
    Cross3(normal, towardPole, &meridian);
    Cross3(normal, towardOther, &section);
    if (Normalize3(&meridian) != 0 || Normalize3(&section) != 0)
        return -2;
    *cosine = Dot3(meridian, section);
    return 0;
}

// Angle of a point in the section plane, measured so that the arc length
// series below applies.
double SectionAngle(const CVector3& n, const CVector3& p, double s, double d)
{
    return std::atan2(((n.y * p.y + n.x * p.x) * n.z - p.z * s) * d, n.y * p.x - n.x * p.y);
}

// Arc length of the section ellipse, in units of the semi-major axis.
double ArcSeries(double beta, double k2)
{
    const double k4 = k2 * k2;
    const double k6 = k4 * k2;
    const double s2 = std::sin(2.0 * beta);
    const double s4 = std::sin(4.0 * beta);
    const double s6 = std::sin(6.0 * beta);
    return beta - k2 * 0.5 * (beta * 0.5 - s2 * 0.25) - k4 * 0.125 * (0.375 * beta - s2 * 0.25 + s4 * 0.03125) -
           k6 * 0.0625 * (0.3125 * beta - 0.234375 * s2 + 0.046875 * s4 - 0.005208333333333333 * s6);
}

} // namespace

int GeodesicDistance(double latitude1, double longitude1, double latitude2, double longitude2, double* distance,
                     double* azimuth1, double* azimuth2, int ellipsoid)
{
    CEllipsoid e;
    if (GetEllipsoid(ellipsoid, &e) != 0)
        return -10;
    const double r = e.a / e.b;
    const CVector3 p1 = ScaledPosition(latitude1, longitude1, e, r);
    const CVector3 p2 = ScaledPosition(latitude2, longitude2, e, r);
    CVector3 u1 = p1;
    CVector3 u2 = p2;
    if (Normalize3(&u1) != 0 || Normalize3(&u2) != 0)
        return -2;

    CVector3 n;
    Cross3(u1, u2, &n);
    const double length = Length3(&n);
    if (length < 0.0)
        return -2;
    if (length == 0.0) {
        *distance = 0.0;
        *azimuth1 = -1.0;
        *azimuth2 = -1.0;
        return -1;
    }
    if (Normalize3(&n) != 0)
        return -2;
    if (n.z < -1.000000000000001 || n.z > 1.000000000000001)
        return -2;

    // Both points on the equator. The longitude difference is taken the
    // short way round, so that a pair across the 180th meridian (or given
    // with longitudes a turn apart) does not measure most of a turn or a
    // negative length.
    if (NearPlusOne(n.z)) {
        *distance = std::remainder(longitude2 - longitude1, kTwoPi) * e.a;
        *azimuth1 = kPi / 2.0;
        *azimuth2 = 3.0 * kPi / 2.0;
        return 0;
    }
    if (NearMinusOne(n.z)) {
        *distance = std::remainder(longitude1 - longitude2, kTwoPi) * e.a;
        *azimuth1 = 3.0 * kPi / 2.0;
        *azimuth2 = kPi / 2.0;
        return 0;
    }

    double c1 = 0.0;
    double c2 = 0.0;
    if (AzimuthCosine(p1, p2, r, &c1) != 0 || AzimuthCosine(p2, p1, r, &c2) != 0)
        return -2;
    if (NearPlusOne(c1) || NearMinusOne(c1)) {
        *azimuth1 = NearPlusOne(c1) ? 0.0 : kPi;
        if (NearPlusOne(c2))
            *azimuth2 = 0.0;
        else if (NearMinusOne(c2))
            *azimuth2 = kPi;
        else
            return -2;
    } else if (n.z > 0.0) {
        *azimuth1 = std::acos(c1);
        *azimuth2 = kTwoPi - std::acos(c2);
    } else if (n.z < 0.0) {
        *azimuth1 = kTwoPi - std::acos(c1);
        *azimuth2 = std::acos(c2);
    } else {
        // A section plane through the axis is a meridian plane: the way runs
        // due north or due south, and only rounding kept the cosines off
        // +-1.
        *azimuth1 = c1 > 0.0 ? 0.0 : kPi;
        *azimuth2 = c2 > 0.0 ? 0.0 : kPi;
    }

    const double s = n.x * n.x + n.y * n.y;
    const double d = std::sqrt(n.z * n.z + r * r * s);
    double beta1 = SectionAngle(n, u1, s, d);
    double beta2 = SectionAngle(n, u2, s, d);
    if (beta1 > 0.0 && beta2 < 0.0)
        beta2 += kTwoPi;
    beta1 += kPi / 2.0;
    beta2 += kPi / 2.0;

    double k2 = (e.a * e.a - e.b * e.b) * s / (n.z * n.z * e.b * e.b + e.a * e.a * s);
    if (k2 < -1e-15)
        return -2;
    if (k2 <= 1e-15)
        k2 = 0.0;
    *distance = e.a * (ArcSeries(beta2, k2) - ArcSeries(beta1, k2));
    return 0;
}

int ConvertGeodetic(double latitude, double longitude, double* x, double* y, double latitude0, double longitude0,
                    int ellipsoid)
{
    CEllipsoid e;
    if (GetEllipsoid(ellipsoid, &e) != 0)
        return -1;
    // Written as negated ranges so that a value that is not a number fails.
    if (!(-kPi / 2.0 - 1e-15 <= latitude && latitude <= kPi / 2.0 + 1e-15))
        return -1;
    if (!(-kPi - 1e-15 <= longitude && longitude <= kPi + 1e-15))
        return -1;
    latitude = std::fmin(std::fmax(latitude, -kPi / 2.0), kPi / 2.0);
    longitude = std::fmin(std::fmax(longitude, -kPi), kPi);
    if (!(-kPi <= longitude0 && longitude0 <= kPi))
        return -1;

    double difference = 0.0;
    if (longitude0 >= 0.0) {
        difference = (longitude0 - kPi < longitude && longitude <= kPi) ? longitude - longitude0
                                                                          : longitude + kTwoPi - longitude0;
    } else {
        if (longitude == kPi)
            return -1;
        difference = longitude <= longitude0 + kPi ? longitude - longitude0 : longitude - kTwoPi - longitude0;
    }
    if (!(-kPi / 2.0 <= latitude0 && latitude0 <= kPi / 2.0))
        return -1;

    // The scale of the standard parallel: the radius of the origin's
    // parallel over a, the same in x and y so that areas are kept.
    const double sine0 = std::sin(latitude0);
    const double k = std::cos(latitude0) / std::sqrt(1.0 - e.e2 * sine0 * sine0);
    const double sine = std::sin(latitude);
    *x = e.a * k * difference;
    *y = (1.0 - e.e2) * e.a / k * (sine / (1.0 - e.e2 * sine * sine) - sine0 / (1.0 - e.e2 * sine0 * sine0));
    return 0;
}

int SphereDestinationPoint(double latitude1, double longitude1, double distance, double azimuth, double* latitude,
                           double* longitude)
{
    if (!std::isfinite(longitude1) || !std::isfinite(distance) || !std::isfinite(azimuth))
        return -2;
    const double delta = distance * 1.5697847825063184e-7;
    const double s = std::sin(latitude1);
    if (!(-1.0000000000000002 <= s && s <= 1.0000000000000002))
        return -2;
    if (s > 0.9999999999999998 || s < -0.9999999999999998)
        return -1;

    const double c = std::cos(latitude1);
    const double east = std::sin(azimuth) * std::sin(delta);
    const double north = std::cos(azimuth) * std::sin(delta);
    const double up = std::cos(delta);
    const double sinLng = std::sin(longitude1);
    const double cosLng = std::cos(longitude1);
    const double x = -sinLng * east - s * cosLng * north + c * cosLng * up;
    const double y = cosLng * east - s * sinLng * north + c * sinLng * up;
    const double z = c * north + s * up;
    if (z > 0.9999999999999998) {
        *latitude = kPi / 2.0;
        return -10;
    }
    if (z < -0.9999999999999998) {
        *latitude = -kPi / 2.0;
        return -20;
    }
    *latitude = std::asin(z);
    *longitude = std::atan2(y, x);
    return 0;
}
