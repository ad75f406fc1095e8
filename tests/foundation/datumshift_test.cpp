#include "foundation/datumshift.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

constexpr double kMsPerDegree = 3600000.0;

LONG Ms(int degrees, int minutes, double seconds)
{
    return static_cast<LONG>(std::llround((degrees * 3600.0 + minutes * 60.0 + seconds) * 1000.0));
}

struct Ellipsoid {
    double a;
    double e2;
};

// The same geocentric shift, solved for the target latitude by Bowring's
// closed form instead of an iteration: an oracle that agrees to well under a
// millisecond of arc near the earth's surface.
void OracleShift(bool toTokyo, double height, double& latitude, double& longitude)
{
    const Ellipsoid wgs84{6378137.0, 0.0066943799901413165};
    const Ellipsoid tokyo{6377397.155, 0.006674372227347433};
    const Ellipsoid& from = toTokyo ? wgs84 : tokyo;
    const Ellipsoid& to = toTokyo ? tokyo : wgs84;
    const double sign = toTokyo ? 1.0 : -1.0;
    const double rad = M_PI / 180.0;
    const double phi = latitude * rad;
    const double lambda = longitude * rad;
    const double n = from.a / std::sqrt(1 - from.e2 * std::sin(phi) * std::sin(phi));
    const double x = (n + height) * std::cos(phi) * std::cos(lambda) + sign * 146.43;
    const double y = (n + height) * std::cos(phi) * std::sin(lambda) - sign * 507.89;
    const double z = (n * (1 - from.e2) + height) * std::sin(phi) - sign * 681.46;
    const double b = to.a * std::sqrt(1 - to.e2);
    const double ep2 = to.e2 / (1 - to.e2);
    const double p = std::hypot(x, y);
    const double theta = std::atan2(z * to.a, p * b);
    latitude = std::atan2(z + ep2 * b * std::pow(std::sin(theta), 3),
                          p - to.e2 * to.a * std::pow(std::cos(theta), 3)) / rad;
    longitude = std::atan2(y, x) / rad;
}

TEST(ShiftDatum, AgreesWithAnIndependentSolutionAcrossJapan)
{
    struct Case {
        double latitude;
        double longitude;
        double height;
    };
    const Case cases[] = {
        {35.681236, 139.767125, 0.0},   // Tokyo Station
        {24.3, 123.8, 0.0},             // Yaeyama islands
        {45.52, 141.94, 0.0},           // Cape Soya
        {35.36, 138.73, 3776.0},        // summit of Mount Fuji, with its height
        {-33.9, -70.6, 0.0},            // both negative: truncation toward zero
    };
    for (const bool toTokyo : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.latitude << ", " << c.longitude << (toTokyo ? " to Tokyo" : " to WGS84"));
            LONG latitude = static_cast<LONG>(c.latitude * kMsPerDegree);
            LONG longitude = static_cast<LONG>(c.longitude * kMsPerDegree);
            double expectLatitude = latitude / kMsPerDegree;
            double expectLongitude = longitude / kMsPerDegree;
            OracleShift(toTokyo, c.height, expectLatitude, expectLongitude);
            ASSERT_EQ(0, ShiftDatum(toTokyo ? wgs84ToTokyo : tokyoToWgs84, &latitude, &longitude, c.height));
            EXPECT_NEAR(expectLatitude * kMsPerDegree, latitude, 1.0);
            EXPECT_NEAR(expectLongitude * kMsPerDegree, longitude, 1.0);
        }
    }
}

// The geodetic origin of Japan, surveyed in both datums: the fixed shift
// lands within a couple of metres of the Tokyo-datum values.
TEST(ShiftDatum, MovesTheDatumOriginOntoItsTokyoCoordinates)
{
    LONG latitude = Ms(35, 39, 29.1572);
    LONG longitude = Ms(139, 44, 28.8759);
    ASSERT_EQ(0, ShiftDatum(wgs84ToTokyo, &latitude, &longitude, 0.0));
    EXPECT_NEAR(Ms(35, 39, 17.5148), latitude, 60);
    EXPECT_NEAR(Ms(139, 44, 40.5020), longitude, 60);

    ASSERT_EQ(0, ShiftDatum(tokyoToWgs84, &latitude, &longitude, 0.0));
    EXPECT_NEAR(Ms(35, 39, 29.1572), latitude, 3);
    EXPECT_NEAR(Ms(139, 44, 28.8759), longitude, 3);
}

// Where the fixed tolerance lies below the rounding of the sum (close to a
// pole) the iteration may not settle: the position then stays as it was.
TEST(ShiftDatum, LeavesThePositionWhenTheLatitudeDoesNotSettle)
{
    int failures = 0;
    for (int step = 0; step < 720; ++step) {
        const LONG startLatitude = static_cast<LONG>(89.99 * kMsPerDegree);
        const LONG startLongitude = static_cast<LONG>((-180.0 + step * 0.5) * kMsPerDegree);
        LONG latitude = startLatitude;
        LONG longitude = startLongitude;
        if (ShiftDatum(wgs84ToTokyo, &latitude, &longitude, 0.0) == -1) {
            ++failures;
            EXPECT_EQ(startLatitude, latitude);
            EXPECT_EQ(startLongitude, longitude);
        }
    }
    EXPECT_GT(failures, 0);
}

} // namespace
