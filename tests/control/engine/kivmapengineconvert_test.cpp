// The engine's conversions and measurements on a book in memory on the
// identity projection (plane x = longitude, y = latitude, scale 1: a window
// pixel is a ten-thousandth of a degree), so that every expected value is
// read off the case: the longitude rules of each conversion, the rounding
// of halves, the host's arrays (refused when of the wrong type or shorter
// than the count) and the measurements on the sphere.

#include "enginesupport.h"

#include "support/automationarrays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace enginetest;

// Metres. The expected distances, chain lengths and areas are built from this radius, so one
// degree of a great circle comes to about 111182.7 m. It has to agree with the radius the engine
// measures with.
constexpr double kRadius = 6370300.0;
constexpr double kPi = 3.141592653589793;

// Each test starts with the book "KIV1" open and the view initialised. A test of the closed state
// has to close the area itself.
class EngineConvertTest : public ::testing::Test {
protected:
    // The book is entered in the fake module and the client rectangle is set before the area is
    // opened by name and the view initialised from them. EXPECT is used because the fatal ASSERT
    // macros return from the function and cannot be used in a constructor.
    EngineConvertTest()
    {
        m_module.m_books["KIV1"] = IdentityBook(-40.0, -60.0, 220.0);
        m_site.m_client = RECT{0, 0, 400, 300};
        EXPECT_TRUE(m_engine.SetArea("KIV1"));
        m_engine.InitAreaView();
    }

    CFakeModule m_module;
    CFakeSite m_site;
    CFakeObjects m_objects;
    // Declared after the three fakes whose addresses it takes, so it is constructed after them and
    // destroyed before them.
    CKivMapEngine m_engine{&m_module, &m_site, &m_objects};
};

TEST_F(EngineConvertTest, LongitudesComeBackByEachConversionsRule)
{
    // 180 degrees is 180 * 3600000 = 648000000 ms. A longitude of -31 comes back from two of the
    // conversions as 329 degrees, -111600000 + 1296000000 = 1184400000, while -29 stays negative,
    // so the cut lies between the two. At -29 the rounding shows: trunc(-104400000 + 0.5) is
    // -104399999. The folded -31 is exact because 329 degrees was rounded while still positive.
    const struct {
        double longitude;   // degrees
        LONG fromWindow;    // GetLatLongPoint
        LONG fromArray;     // GetLatLongPointArray
        LONG fromMetres;    // MeterToLatLong
    } kCases[] = {
        {180.0, 648000000, 648000000, 648000000},
        {-31.0, -111600000, 1184400000, 1184400000},  // east of 180, folded back by the first alone
        {-29.0, -104399999, -104399999, -104399999},  // trunc(x + 0.5) takes whole negatives one up
        {70.0, 252000000, 252000000, 252000000},
    };
    CArrays arrays;
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.longitude);
        LONG x = 0;
        LONG y = 0;
        // The window is 400 pixels or 0.04 degrees wide, so these longitudes cannot all lie inside
        // it: points outside the client area must convert too. A pixel is 360 ms, hence whole
        // degrees fall on whole pixels and nothing is lost on the way to the window and back.
        ASSERT_TRUE(m_engine.GetLogPoint(Msec(50.0), Msec(test.longitude), &x, &y));
        LONG latitude = 0;
        LONG longitude = 0;
        ASSERT_TRUE(m_engine.GetLatLongPoint(x, y, &latitude, &longitude));
        EXPECT_EQ(latitude, Msec(50.0));
        EXPECT_EQ(longitude, test.fromWindow);

        VARIANT latitudes = arrays.Longs({0});
        VARIANT longitudes = arrays.Longs({0});
        // The result is the number of points converted, not a flag.
        ASSERT_EQ(m_engine.GetLatLongPointArray(arrays.Longs({x}), arrays.Longs({y}), 1, &latitudes, &longitudes), 1);
        EXPECT_EQ(CArrays::Values(longitudes)[0], test.fromArray);

        // The input is x before y, that is longitude first, but the results come latitude first.
        // Degrees can be passed as metres because the plane is the identity.
        ASSERT_TRUE(m_engine.MeterToLatLong(test.longitude, 50.0, &latitude, &longitude));
        EXPECT_EQ(longitude, test.fromMetres);
    }
}

TEST_F(EngineConvertTest, LatitudesRoundHalvesUpward)
{
    // The rule is trunc(x + 0.5), not rounding to the nearest: 1.4 gives trunc(1.9) = 1, but -0.6
    // gives trunc(-0.1) = 0 and -1.6 gives trunc(-1.1) = -1. Below zero the result can therefore
    // be one higher than the nearest whole number.
    const struct {
        double msec;  // the plane's latitude in milliseconds of arc
        LONG expected;
    } kCases[] = {{0.6, 1}, {1.4, 1}, {-0.6, 0}, {-1.4, 0}, {-1.6, -1}, {2.6, 3}};
    for (const auto& test : kCases) {
        LONG latitude = 0;
        LONG longitude = 0;
        ASSERT_TRUE(m_engine.MeterToLatLong(10.0, test.msec / kMsecPerDegree, &latitude, &longitude));
        EXPECT_EQ(latitude, test.expected) << test.msec;
    }
}

TEST_F(EngineConvertTest, PositionsInAreFoldedIntoHalfATurn)
{
    // 190 - 360 = -170 and -190 + 360 = 170. The end at 180 keeps its sign, and -31 is left alone
    // here although MeterToLatLong returns that same place as 329 degrees, so the two are not
    // exact inverses in longitude.
    const struct {
        double longitude;
        double x;
    } kCases[] = {{190.0, -170.0}, {-190.0, 170.0}, {-31.0, -31.0}, {180.0, 180.0}};
    for (const auto& test : kCases) {
        double x = 0.0;
        double y = 0.0;
        ASSERT_TRUE(m_engine.LatLongToMeter(Msec(10.0), Msec(test.longitude), &x, &y));
        EXPECT_NEAR(x, test.x, 1e-9) << test.longitude;
        EXPECT_NEAR(y, 10.0, 1e-9);
    }
}

TEST_F(EngineConvertTest, PointArraysOfTheRightTypeAndLength)
{
    // Window points and the positions GetLatLongPoint gives them.
    const std::vector<LONG> xs{200, 250, 10};
    // The single-point conversion supplies the expected values for the arrays. The two differ
    // where a longitude is folded back, so the comparison needs a view whose longitudes both
    // return alike.
    const std::vector<LONG> ys{150, 100, 290};
    std::vector<LONG> latitudes;
    std::vector<LONG> longitudes;
    for (size_t i = 0; i < xs.size(); ++i) {
        LONG latitude = 0;
        LONG longitude = 0;
        ASSERT_TRUE(m_engine.GetLatLongPoint(xs[i], ys[i], &latitude, &longitude));
        latitudes.push_back(latitude);
        longitudes.push_back(longitude);
    }
    // Fills the output arrays beforehand, so that an element the engine did not write can be told
    // from one it did.
    constexpr LONG kUntouched = 7;
    // The arrays are built by functions rather than stored, because each case makes fresh ones in
    // its own CArrays and needs two of each kind, for latitudes and longitudes. The expected
    // number is both the return value and the count of leading elements that must have been
    // written.
    struct Case {
        const char* what;
        std::function<VARIANT(CArrays&, const std::vector<LONG>&)> input;
        std::function<VARIANT(CArrays&)> output;
        SHORT count;
        LONG expected;
    };
    const auto longs = [](CArrays& a, const std::vector<LONG>& v) { return a.Longs(v); };
    const auto three = [](CArrays& a) { return a.Longs({kUntouched, kUntouched, kUntouched}); };
    // A request is refused as a whole: four points from arrays of three give 0, not 3, and leave
    // the outputs alone. A count below the length is valid and converts just the first elements,
    // so with 2 the third output keeps its 7.
    const Case kCases[] = {
        {"32-bit integers", longs, three, 3, 3},
        {"fewer points than elements", longs, three, 2, 2},
        {"by reference", [](CArrays& a, const std::vector<LONG>& v) { return a.ByReference(a.Longs(v)); },
         [](CArrays& a) { return a.ByReference(a.Longs({kUntouched, kUntouched, kUntouched})); }, 3, 3},
        {"variants holding integers", [](CArrays& a, const std::vector<LONG>& v) { return a.Longs(v, VT_VARIANT); },
         [](CArrays& a) { return a.Longs({kUntouched, kUntouched, kUntouched}, VT_VARIANT); }, 3, 3},
        {"from a lower bound of 1", [](CArrays& a, const std::vector<LONG>& v) { return a.Longs(v, VT_I4, 1); },
         [](CArrays& a) { return a.Longs({kUntouched, kUntouched, kUntouched}, VT_I4, 1); }, 3, 3},
        {"no points", longs, three, 0, 0},
        {"a negative count", longs, three, -1, 0},
        {"more points than the inputs hold", longs,
         [](CArrays& a) { return a.Longs({kUntouched, kUntouched, kUntouched, kUntouched}); }, 4, 0},
        {"more points than the outputs hold", longs, [](CArrays& a) { return a.Longs({kUntouched, kUntouched}); }, 3,
         0},
        {"16-bit integers", [](CArrays& a, const std::vector<LONG>& v) { return a.Longs(v, VT_I2); }, three, 3, 0},
        {"a variant holding no integer",
         [](CArrays& a, const std::vector<LONG>& v) {
             // Only the last element is spoilt, so the two good ones before it would show up in
             // the outputs if elements were converted before all had been checked.
             // SafeArrayPutElement copies the variant, so the local one may go out of scope.
             VARIANT array = a.Longs(v, VT_VARIANT);
             VARIANT real;
             VariantInit(&real);
             real.vt = VT_R8;
             real.dblVal = 1.0;
             const LONG last = 2;
             SafeArrayPutElement(array.parray, &last, &real);
             return array;
         },
         three, 3, 0},
        {"two dimensions", [](CArrays& a, const std::vector<LONG>&) { return a.TwoDimensional(3); }, three, 3, 0},
        {"no array", [](CArrays&, const std::vector<LONG>&) {
             // A plain integer with a count of 1: it must not be taken for a list of one point.
             VARIANT value;
             VariantInit(&value);
             value.vt = VT_I4;
             return value;
         },
         three, 1, 0},
    };
    for (const Case& test : kCases) {
        SCOPED_TRACE(test.what);
        CArrays arrays;
        VARIANT outLatitudes = test.output(arrays);
        VARIANT outLongitudes = test.output(arrays);
        ASSERT_EQ(m_engine.GetLatLongPointArray(test.input(arrays, xs), test.input(arrays, ys), test.count,
                                                &outLatitudes, &outLongitudes),
                  test.expected);
        const std::vector<LONG> gotLatitudes = CArrays::Values(outLatitudes);
        const std::vector<LONG> gotLongitudes = CArrays::Values(outLongitudes);
        for (size_t i = 0; i < gotLatitudes.size(); ++i) {
            // In a refused case the expected count is 0, so this demands the filler in every
            // element.
            const bool written = static_cast<LONG>(i) < test.expected;
            EXPECT_EQ(gotLatitudes[i], written ? latitudes[i] : kUntouched) << i;
            EXPECT_EQ(gotLongitudes[i], written ? longitudes[i] : kUntouched) << i;
        }
        // This holds for refused calls as well: a SAFEARRAY left locked could not be destroyed or
        // resized by its owner.
        EXPECT_TRUE(CArrays::Unlocked(outLatitudes));

        // And back to the window points.
        if (test.expected == 3) {
            // The way back takes the same kinds of array as the case itself. The pixels must match
            // exactly, which they can because a pixel spans 360 ms and rounding to a millisecond
            // is too small to move a point to its neighbour.
            VARIANT outXs = test.output(arrays);
            VARIANT outYs = test.output(arrays);
            ASSERT_EQ(m_engine.GetLogPointArray(test.input(arrays, latitudes), test.input(arrays, longitudes), 3,
                                                &outXs, &outYs),
                      3);
            EXPECT_EQ(CArrays::Values(outXs), xs);
            EXPECT_EQ(CArrays::Values(outYs), ys);
        }
    }
}

TEST_F(EngineConvertTest, DistancesAndDirectionsOnTheSphere)
{
    // Angles run clockwise from north: east 90, south 180, west 270. The tolerance is a fraction
    // of the distance, so 1e-6 allows about 0.11 m on one degree. A tolerance of 0 with a distance
    // other than 0 selects the loose comparison below.
    const struct {
        const char* what;
        double latitude1, longitude1, latitude2, longitude2;  // degrees
        double distance;                                        // metres
        double angle;                                           // degrees
        double tolerance;
    } kCases[] = {
        {"one degree east along the equator", 0, 0, 0, 1, kRadius * 0.0174532925, 90.0, 1e-6},
        {"one degree west", 0, 0, 0, -1, kRadius * 0.0174532925, 270.0, 1e-6},
        {"due south", 1, 0, 0, 0, kRadius * 0.0174532925, 180.0, 1e-6},
        {"a place to itself", 35, 139, 35, 139, 0.0, 0.0, 0.0},
        {"Tokyo to Osaka", kTokyo.latitude, kTokyo.longitude, kOsaka.latitude, kOsaka.longitude, 403010.0, 255.6, 0},
    };
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.what);
        const LONG la1 = Msec(test.latitude1), lo1 = Msec(test.longitude1);
        const LONG la2 = Msec(test.latitude2), lo2 = Msec(test.longitude2);
        // A place to itself also comes this way. Its allowed difference is 0 * 0 = 0, so the
        // distance must be exactly zero, and the angle is expected to be 0 rather than undefined.
        if (test.tolerance > 0.0 || test.distance == 0.0) {
            EXPECT_NEAR(m_engine.GetDistance(la1, lo1, la2, lo2), test.distance, test.distance * test.tolerance);
            EXPECT_NEAR(m_engine.GetAngle(la1, lo1, la2, lo2), test.angle, 1e-6);
        } else {
            // The figures for the two cities are rounded, hence fixed margins of 100 m and half a
            // degree.
            EXPECT_NEAR(m_engine.GetDistance(la1, lo1, la2, lo2), test.distance, 100.0);
            EXPECT_NEAR(m_engine.GetAngle(la1, lo1, la2, lo2), test.angle, 0.5);
        }
    }
}

TEST_F(EngineConvertTest, ChainLengths)
{
    // The factor is pi / 180 cut to ten decimals. The full value would make a degree about 0.00013
    // m longer, more than the 1e-6 m allowed below, so it cannot simply be replaced by a more
    // precise one.
    const double degree = kRadius * 0.0174532925;
    // The length is the sum over neighbouring points among the first count: 0, 1, 2 degrees give
    // two degrees with a count of 3 and one with 2. Refused arrays yield 0 and no partial length.
    const struct {
        const char* what;
        std::vector<double> latitudes;
        std::vector<double> longitudes;
        SHORT count;
        VARTYPE type;
        double expected;
    } kCases[] = {
        {"two segments", {0, 0, 0}, {0, 1, 2}, 3, VT_I4, 2 * degree},
        {"variants holding integers", {0, 0, 0}, {0, 1, 2}, 3, VT_VARIANT, 2 * degree},
        {"the first segment alone", {0, 0, 0}, {0, 1, 2}, 2, VT_I4, degree},
        {"one point", {0}, {0}, 1, VT_I4, 0.0},
        {"a position repeated adds nothing", {0, 0, 0}, {0, 0, 1}, 3, VT_I4, degree},
        {"more points than the arrays hold", {0, 0, 0}, {0, 1, 2}, 4, VT_I4, 0.0},
        {"16-bit integers", {0, 0, 0}, {0, 1, 2}, 3, VT_I2, 0.0},
    };
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.what);
        CArrays arrays;
        std::vector<LONG> latitudes;
        std::vector<LONG> longitudes;
        for (size_t i = 0; i < test.latitudes.size(); ++i) {
            // A degree is 3600000 ms and does not fit in 16 bits, so this case uses longitudes of
            // 0, 1 and 2 ms. They would still measure about 0.06 m, far above the tolerance, so a
            // result of 0 means that the type was refused.
            latitudes.push_back(test.type == VT_I2 ? 0 : Msec(test.latitudes[i]));
            longitudes.push_back(test.type == VT_I2 ? static_cast<LONG>(i) : Msec(test.longitudes[i]));
        }
        EXPECT_NEAR(m_engine.PointsDistance(arrays.Longs(latitudes, test.type), arrays.Longs(longitudes, test.type),
                                            test.count),
                    test.expected, 1e-6);
    }
}

TEST_F(EngineConvertTest, PolygonAreasInTheSpheresEqualAreaPlane)
{
    // About the projection's origin (0, 0): x = a * longitude, y = a * sin(latitude).
    const double triangle = 0.5 * kRadius * kPi / 180 * kRadius * std::sin(kPi / 180);
    // Repeating the first point adds an edge of no length and so no area. In the bow-tie the edges
    // cross and the two lobes run in opposite senses, so their signed areas cancel.
    const struct {
        const char* what;
        std::vector<double> latitudes;
        std::vector<double> longitudes;
        SHORT count;
        double expected;
    } kCases[] = {
        {"a triangle", {0, 0, 1}, {0, 1, 0}, 3, triangle},
        {"the same triangle closed", {0, 0, 1, 0}, {0, 1, 0, 0}, 4, triangle},
        {"a bow-tie", {0, 0, 1, 1}, {0, 1, 0, 1}, 4, 0.0},
        {"two points", {0, 0}, {0, 1}, 2, 0.0},
        {"more points than the arrays hold", {0, 0, 1}, {0, 1, 0}, 4, 0.0},
    };
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.what);
        CArrays arrays;
        std::vector<LONG> latitudes;
        std::vector<LONG> longitudes;
        for (size_t i = 0; i < test.latitudes.size(); ++i) {
            latitudes.push_back(Msec(test.latitudes[i]));
            longitudes.push_back(Msec(test.longitudes[i]));
        }
        // The margin is relative, so where 0 is expected the result must be exactly 0.
        EXPECT_NEAR(m_engine.GetArea(arrays.Longs(latitudes), arrays.Longs(longitudes), test.count), test.expected,
                    test.expected * 1e-6);
    }
}

TEST_F(EngineConvertTest, WithoutABookNothingIsConvertedOrMeasured)
{
    // Undoes the fixture's opening, then initialises the view again as after any change of area.
    ASSERT_TRUE(m_engine.CloseArea());
    m_engine.InitAreaView();
    LONG a = 1, b = 1;
    double x = 1.0, y = 1.0;
    EXPECT_FALSE(m_engine.GetLogPoint(0, 0, &a, &b));
    EXPECT_FALSE(m_engine.GetLatLongPoint(0, 0, &a, &b));
    EXPECT_FALSE(m_engine.LatLongToMeter(0, 0, &x, &y));
    EXPECT_FALSE(m_engine.MeterToLatLong(0, 0, &a, &b));
    // The two places are a degree apart, so with a book neither the distance nor the angle, 90
    // degrees, would be zero. The chain and the triangle below are likewise chosen to have a size.
    EXPECT_EQ(m_engine.GetDistance(0, 0, 0, Msec(1)), 0.0);
    EXPECT_EQ(m_engine.GetAngle(0, 0, 0, Msec(1)), 0.0);
    CArrays arrays;
    VARIANT outX = arrays.Longs({0});
    VARIANT outY = arrays.Longs({0});
    EXPECT_EQ(m_engine.GetLatLongPointArray(arrays.Longs({1}), arrays.Longs({1}), 1, &outX, &outY), 0);
    EXPECT_EQ(m_engine.PointsDistance(arrays.Longs({0, 0}), arrays.Longs({0, Msec(1)}), 2), 0.0);
    EXPECT_EQ(m_engine.GetArea(arrays.Longs({0, 0, Msec(1)}), arrays.Longs({0, Msec(1), 0}), 3), 0.0);
    EXPECT_FALSE(m_engine.MoveTo(0, 0, 0, 0));
}

} // namespace
