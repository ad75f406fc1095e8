#include "datumshift.h"

#include <cmath>

namespace {

struct DatumEllipsoid {
    double a;
    double e2;
};

constexpr DatumEllipsoid kWgs84{6378137.0, 0.0066943799901413165};
// Not the Bessel e2 of the projections: photo positions were always shifted
// with this one, and positions stored from them must come out the same.
constexpr DatumEllipsoid kTokyo{6377397.155, 0.006674372227347433};

// Geocentric translation from WGS84 to Tokyo, metres; the reverse shift
// takes its negative.
constexpr double kShiftX = 146.43;
constexpr double kShiftY = -507.89;
constexpr double kShiftZ = -681.46;

constexpr double kTolerance = 1e-15;
constexpr int kMaxSteps = 10;

} // namespace

int ShiftDatum(int direction, LONG* latitude, LONG* longitude, double height)
{
    const bool toTokyo = direction == wgs84ToTokyo;
    const DatumEllipsoid& source = toTokyo ? kWgs84 : kTokyo;
    const DatumEllipsoid& target = toTokyo ? kTokyo : kWgs84;
    const double sign = toTokyo ? 1.0 : -1.0;

    const double pi = 4.0 * std::atan(1.0);
    const double phi = *latitude / 3600000.0 * pi / 180.0;
    const double lambda = *longitude / 3600000.0 * pi / 180.0;

    const double sinPhi = std::sin(phi);
    const double n = source.a / std::sqrt(1.0 - source.e2 * sinPhi * sinPhi);
    const double x = (n + height) * std::cos(phi) * std::cos(lambda) + sign * kShiftX;
    const double y = (n + height) * std::cos(phi) * std::sin(lambda) + sign * kShiftY;
    const double z = (n * (1.0 - source.e2) + height) * sinPhi + sign * kShiftZ;

    // Newton's method on t = tan(latitude) of the target ellipsoid.
    const double p = std::sqrt(x * x + y * y);
    const double c = target.a * target.e2 / p;
    const double k = 1.0 - target.e2;
    double t = z / p;
    for (int step = 0;; ++step) {
        const double w = 1.0 + k * t * t;
        const double f = t - z / p - c * t / std::sqrt(w);
        // Written so that a value that is not a number never counts as settled.
        if (-kTolerance <= f && f <= kTolerance)
            break;
        if (step == kMaxSteps)
            return -1;
        t -= f / (1.0 - c / (w * std::sqrt(w)));
    }

    *latitude = static_cast<LONG>(std::trunc(std::atan(t) * 648000000.0 / pi));
    *longitude = static_cast<LONG>(std::trunc(std::atan2(y, x) * 648000000.0 / pi));
    return 0;
}
