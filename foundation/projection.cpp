#include "projection.h"

#include "angle.h"
#include "ellipsoid.h"

#include <cfloat>
#include <cmath>

namespace {

// The Gauss-Krueger formulas carry their own Bessel constants; e2 differs
// from the ellipsoid table's in the tenth digit, and sheets were made with it.
constexpr double kBesselA = 6377397.155;
constexpr double kBesselE2 = 0.006674372231315;

// Enough for any footpoint a map sheet can hold (two or three steps); it
// only ends the loop for plane values far off the earth, where the step
// can no longer shrink below the tolerance.
constexpr int kFootpointSteps = 100;

constexpr int kMercatorSteps = 100;
constexpr double kEpsilon = 2.220446049250313e-16;

const double kQuarterPi = std::atan2(1.0, 1.0);

// Positions west of -30 degrees are taken as lying east of 180, so that the
// Pacific side of a sheet stays on one side of its central meridian.
double PreparedLongitude(double longitude)
{
    if (longitude < -30.0)
        longitude += 360.0;
    if (longitude < -30.0)
        longitude += 360.0;
    return longitude;
}

// Radians of the result into degrees, the longitude into -pi..pi first and
// folded once more by CLatLong.
CLatLong ResultInDegrees(double latitude, double longitude)
{
    if (longitude > kPi)
        longitude -= 2.0 * kPi;
    else if (longitude < -kPi)
        longitude += 2.0 * kPi;
    return CLatLong(RadToDeg(latitude), RadToDeg(longitude));
}

CEllipsoid MercatorEllipsoid(int ellipsoid)
{
    CEllipsoid record;
    GetEllipsoid(ellipsoid == 0 ? 0 : 1, &record);
    return record;
}

// Isometric latitude.
double Psi(double latitude, double e)
{
    const double sine = std::sin(latitude);
    return std::log(std::tan(kQuarterPi + latitude / 2.0)) + e / 2.0 * std::log((1.0 - e * sine) / (1.0 + e * sine));
}

} // namespace

double MeridianArc(double latitude1, double latitude2)
{
    const auto delta = [&](double factor) { return std::sin(factor * latitude2) - std::sin(factor * latitude1); };
    return kBesselA * (1.0 - kBesselE2) *
           (1.005037306049 * (latitude2 - latitude1) - 0.00252392462015 * delta(2.0) + 2.6409467e-6 * delta(4.0) -
            3.4388866666666666e-9 * delta(6.0) + 4.856625e-12 * delta(8.0));
}

void CKivProjection::Init(const CLatLong& projectionOrigin, double scaleFactor, int projectionKind)
{
    origin = projectionOrigin;
    NormalizeLongitude(origin.latitude, origin.longitude);
    scale = scaleFactor;
    kind = projectionKind;
}

CDblPoint CKivGaussKrugerProjection::LatLongToPlane(const CLatLong& position) const
{
    const double phi = DegToRad(position.latitude);
    const double phi0 = DegToRad(origin.latitude);
    const double dl = DegToRad(PreparedLongitude(position.longitude) - origin.longitude);

    const double sine = std::sin(phi);
    const double cosine = std::cos(phi);
    const double t2 = std::tan(phi) * std::tan(phi);
    const double t4 = t2 * t2;
    const double eta2 = kBesselE2 * cosine * cosine / (1.0 - kBesselE2);
    const double eta4 = eta2 * eta2;
    const double n = kBesselA / std::sqrt(1.0 - kBesselE2 * sine * sine);
    const double c2 = (dl * cosine) * (dl * cosine);
    const double c4 = c2 * c2;

    const double northing =
        MeridianArc(phi0, phi) +
        n * sine * cosine * dl * dl *
            (0.5 + (5.0 - t2 + 9.0 * eta2 + 4.0 * eta4) * c2 * 0.041666666666666664 +
             (61.0 - 58.0 * t2 + t4 + 270.0 * eta2 - 330.0 * t2 * eta2) * c4 * 0.001388888888888889);
    const double easting = n * cosine * dl *
                           (1.0 + (1.0 - t2 + eta2) * c2 * 0.16666666666666666 +
                            (5.0 - 18.0 * t2 + t4 + 14.0 * eta2 - 58.0 * t2 * eta2) * c4 * 0.008333333333333333);
    return CDblPoint(scale * easting, scale * northing);
}

CLatLong CKivGaussKrugerProjection::PlaneToLatLong(const CDblPoint& point) const
{
    const double phi0 = DegToRad(origin.latitude);
    const double lambda0 = DegToRad(origin.longitude);
    const double target = MeridianArc(0.0, phi0) + point.y / scale;
    const double x = point.x / scale;

    // Footpoint latitude by Newton steps on the meridian arc. A change that
    // is not a number fails the test and ends the loop at once.
    double phi1 = 0.2 * kPi;
    for (int step = 0; step < kFootpointSteps; ++step) {
        const double sine = std::sin(phi1);
        const double change = (target - MeridianArc(0.0, phi1)) * std::pow(1.0 - kBesselE2 * sine * sine, 1.5) /
                              (kBesselA * (1.0 - kBesselE2));
        phi1 += change;
        if (!(std::fabs(change) > 1e-14))
            break;
    }

    const double sine = std::sin(phi1);
    const double cosine = std::cos(phi1);
    const double t = std::tan(phi1);
    const double t2 = t * t;
    const double t4 = t2 * t2;
    const double eta2 = kBesselE2 * cosine * cosine / (1.0 - kBesselE2);
    const double w2 = 1.0 - kBesselE2 * sine * sine;
    const double n1 = kBesselA / std::sqrt(w2);
    const double m1 = kBesselA * (1.0 - kBesselE2) / std::pow(w2, 1.5);
    const double u = x / n1;
    const double u2 = u * u;
    const double u4 = u2 * u2;

    const double latitude =
        phi1 - t * x * x / (2.0 * m1 * n1) *
                   (1.0 + (5.0 + 3.0 * t2 + eta2 - 9.0 * t2 * eta2) * u2 * -0.08333333333333333 +
                    (61.0 + 90.0 * t2 + 45.0 * t4) * u4 * 0.002777777777777777);
    const double longitude = lambda0 + u / cosine *
                                           (1.0 + (1.0 + 2.0 * t2 + eta2) * u2 * -0.1666666666666666 +
                                            (5.0 + 28.0 * t2 + 24.0 * t4) * u4 * 0.008333333333333333);
    return ResultInDegrees(latitude, longitude);
}

bool CKivProjection::Places(const CLatLong& position) const { return IsOnTheEarth(position); }

bool CKivMercatorProjection::Places(const CLatLong& position) const
{
    const double phi = DegToRad(position.latitude);
    return -kPi / 2.0 + kEpsilon < phi && phi < kPi / 2.0 - kEpsilon;
}

CDblPoint CKivMercatorProjection::LatLongToPlane(const CLatLong& position) const
{
    const CEllipsoid record = MercatorEllipsoid(ellipsoid);
    const double e = std::sqrt(record.e2);
    const double phi = DegToRad(position.latitude);
    const double phi0 = DegToRad(origin.latitude);
    const double dl = DegToRad(PreparedLongitude(position.longitude) - origin.longitude);
    const double sine0 = std::sin(phi0);
    const double k = std::cos(phi0) * record.a / std::sqrt(1.0 - record.e2 * sine0 * sine0);

    if (!(-kPi / 2.0 + kEpsilon < phi && phi < kPi / 2.0 - kEpsilon))
        return CDblPoint(0.0, 0.0);
    const double sine = std::sin(phi);
    const double y = k * (std::log(std::tan(kQuarterPi + phi / 2.0) / std::tan(kQuarterPi + phi0 / 2.0)) +
                          e / 2.0 *
                              (std::log((1.0 - e * sine) / (1.0 - e * sine0)) -
                               std::log((1.0 + e * sine) / (1.0 + e * sine0))));
    return CDblPoint(k * dl, y);
}

CLatLong CKivMercatorProjection::PlaneToLatLong(const CDblPoint& point) const
{
    const CEllipsoid record = MercatorEllipsoid(ellipsoid);
    const double e = std::sqrt(record.e2);
    const double phi0 = DegToRad(origin.latitude);
    const double sine0 = std::sin(phi0);
    const double k = std::cos(phi0) * record.a / std::sqrt(1.0 - record.e2 * sine0 * sine0);

    if (!(-DBL_MAX < point.y && point.y < DBL_MAX))
        return CLatLong(0.0, 0.0);
    const double lambda = point.x / k + DegToRad(origin.longitude);
    const double spherical =
        2.0 * (std::atan(std::tan(kQuarterPi + phi0 / 2.0) * std::exp(point.y / k)) - kQuarterPi);
    if (ellipsoid == 0)
        return ResultInDegrees(spherical, lambda);

    // Stops on the size of the latitude step rather than on the residual
    // alone: the residual of the isometric latitude often cannot get below
    // the double epsilon, and the spherical latitude is no fallback (it is off
    // by up to 0.19 degrees in Japan). The step factor leaves the sine
    // unsquared; the iteration still contracts by about 1e-3 a step.
    const double psi0 = Psi(phi0, e);
    double phi = spherical;
    for (int step = 0; step < kMercatorSteps; ++step) {
        const double d = Psi(phi, e) - psi0 - point.y / k;
        if (-kEpsilon < d && d < kEpsilon)
            break;
        const double change = d * std::cos(phi) * (1.0 - record.e2 * std::sin(phi)) / (1.0 - record.e2);
        phi -= change;
        if (std::fabs(change) <= 1e-12)
            break;
    }
    return ResultInDegrees(phi, lambda);
}

std::unique_ptr<CKivProjection> CreateKivProjection(int projectionType, const CLatLong& projectionOrigin,
                                                    double scaleFactor)
{
    if (projectionType == 1 || projectionType == 2) {
        auto mercator = std::make_unique<CKivMercatorProjection>(projectionType == 2 ? 1 : 0);
        mercator->Init(projectionOrigin, 1.0, 1);
        return mercator;
    }
    auto gaussKruger = std::make_unique<CKivGaussKrugerProjection>();
    gaussKruger->Init(projectionOrigin, scaleFactor, 0);
    return gaussKruger;
}
