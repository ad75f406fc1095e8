// The 98-edition map control's methods (dispatch identifiers 23 to 50) as
// a host calls them by dispatch identifier, with the argument types the
// program's wrapper passes: what each answers without an area and over the
// sample atlas, conversions that come back to where they began, distances
// and angles against values worked out here, map images compared by pixels
// with the window's own picture, and the layer events of Zoom and Wide
// (what both editions' methods do alike:
// controlcore/module/mapmethods_test.cpp).

#include "controlcore/module/mapmethodshost.h"

#include "platform/com/olevariant.h"
#include "platform/com/safearray.h"
#include "platform/gdi/dc.h"
#include "resources/vstrn98ocx/controldispids.h"
#include "support/automationarrays.h"
#include "support/dispatchcalls.h"
#include "support/sampleatlas.h"
#include "support/widgetinput.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using dispatchtest::Call;
using dispatchtest::LeftOut;

// Positions pass as whole thousandths of an arc second: 3600 seconds times 1000. 13.75 degrees is
// 49,500,000, and one unit along a meridian is about 3 cm of ground. A signed 32-bit number
// reaches about 596 degrees in this unit, so one full turn added to a longitude in Japan still
// fits.
constexpr LONG kMsec = 3600000;  // a degree
// Metres. The expected distances scale directly with this radius, so it has to agree with the
// sphere the control calculates on.
constexpr double kSphere = 6370300.0;
// Pi / 180 cut to ten decimals. The relative error is about 1e-9, a fraction of a millimetre over
// one degree of a meridian, far below the tolerances of the tests.
constexpr double kRadiansPerDegree = 0.0174532925;
// Half of the whole host window in whole pixels, not of the client area, which is smaller once the
// scroll bars are there. The tests use it as a pixel well inside the map, and none relies on it
// being the exact middle of the picture.
constexpr POINT kCentre{ControlHostTest::kWidth / 2, ControlHostTest::kHeight / 2};

// The initial direction of the great circle from the first point to the
// second, degrees clockwise from north; and its length on the sphere.
double Bearing(double lat1, double lon1, double lat2, double lon2)
{
    // Only the longitude difference enters the formula, so the two latitudes are converted one by
    // one and the longitudes as a single difference.
    const double f1 = lat1 * kRadiansPerDegree;
    const double f2 = lat2 * kRadiansPerDegree;
    const double dl = (lon2 - lon1) * kRadiansPerDegree;
    // The east part goes first and the north part second, which makes atan2 count clockwise from
    // north. The result lies between -180 and 180, so westward directions come out negative and
    // the caller has to add 360. From 35 N 139 E to 35 N 140 E it gives about 89.71, not 90,
    // because the great circle starts slightly north of the parallel.
    return std::atan2(std::sin(dl) * std::cos(f2), std::cos(f1) * std::sin(f2) - std::sin(f1) * std::cos(f2) * std::cos(dl)) /
           kRadiansPerDegree;
}
double Distance(double lat1, double lon1, double lat2, double lon2)
{
    // Both differences are halved in the next step, and their sines squared, so the order of the
    // two points makes no difference to the length.
    const double df = (lat2 - lat1) * kRadiansPerDegree;
    const double dl = (lon2 - lon1) * kRadiansPerDegree;
    // The haversine form: h is the square of half the straight chord on a sphere of radius 1. It
    // keeps its digits for points close together, where a formula built on the arc cosine would
    // lose them.
    const double h = std::pow(std::sin(df / 2), 2) +
                     std::cos(lat1 * kRadiansPerDegree) * std::cos(lat2 * kRadiansPerDegree) * std::pow(std::sin(dl / 2), 2);
    // The arc sine gives half the central angle, hence the factor 2. One degree along a meridian:
    // h = sin²(0.5°), the angle is 1° again, and the length is 6,370,300 x 0.0174532925, about
    // 111,182.7 m.
    return 2 * kSphere * std::asin(std::sqrt(h));
}

// Runs the shared method host on the 98 edition and adds the one helper needed for the image
// methods. Opening the atlas, moving the map and recording the host's events are inherited, and
// each test gets a new fixture, so no area or mouse position carries over from one test to the
// next.
class Vstrn98MapMethodsTest : public MapMethodsHostTest {
protected:
    Vstrn98MapMethodsTest() : MapMethodsHostTest(kVstrn98) {}

    // The map rendered into an image of the host's by a method, its answer
    // in result.
    QImage Rendered(const std::function<LONG(LONG hDC)>& render, LONG& result, int width = kWidth,
                    int height = kHeight) const
    {
        // The image holds no transparency that counts, so comparing two of them compares colours
        // only.
        QImage image(width, height, QImage::Format_RGB32);
        // A marker colour, so that a pixel the method never painted can be told from map. The
        // tests that check for untouched pixels repeat this number, and it has to change in all of
        // them together.
        image.fill(0xFF123456);
        // The context draws straight into the image and must live until render has returned,
        // because the method receives nothing but its handle.
        CDC dc(&image);
        // The handle travels as a 32-bit integer, the type the method declares for it. The
        // method's answer goes out by reference, since the return value is taken by the image.
        result = render(static_cast<LONG>(dc.GetSafeHdc()));
        return image;
    }
};

// Turns any nonzero answer into the same word, so that a truth value can stand in the table of
// expected strings beside counts and pairs of numbers.
std::string Yes(LONG value) { return value ? "TRUE" : "FALSE"; }

// Every method once without an area (what it answers then) and again at
// Tokyo Station at 1:150,000, where the answer does not depend on the
// sample's pixels.
TEST_F(Vstrn98MapMethodsTest, EveryMethodByItsDispatchIdentifier)
{
    const COleDispatchDriver& map = m_control;
    const POINT station{Msec(kTokyoStation.latitude), Msec(kTokyoStation.longitude)};
    // A place outside the sample book, for the cases in which a position has to be refused
    // although it is a perfectly good latitude and longitude.
    const POINT bangkok{Msec(13.75), Msec(100.5)};
    CArrays arrays;
    // Three elements are enough for the largest request in the table. The cases share these two
    // arrays and overwrite them, so a case may check the count it is answered but not what the
    // arrays held before.
    VARIANT outX = arrays.Longs({0, 0, 0});
    VARIANT outY = arrays.Longs({0, 0, 0});
    const VARIANT leftOut = LeftOut();
    // Starts at 7 so that an output the method leaves alone can be seen. The cases share the pair,
    // and one that reads it has to reset it first.
    LONG longOut[2] = {7, 7};
    double doubleOut[2] = {7.0, 7.0};
    const auto longs = [&] { return std::to_string(longOut[0]) + "," + std::to_string(longOut[1]); };
    // GetMapImageWithLatLong's answer for a 20-pixel high rectangle of the width centred at the place.
    const auto imageWithLatLong = [&](LONG width, POINT at, LONG scale) {
        LONG result = -1;
        Rendered(
            [&](LONG hDC) {
                return Call<LONG>(map, dispidGetMapImageWithLatLong, VT_I4,
                                  VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, hDC, 0L, 0L, width, 20L,
                                  at.x, at.y, scale);
            },
            result, 20, 20);
        return std::to_string(result);
    };

    // One row of the table: a call whose answer is turned into text, with the answers expected in
    // the two states of the control.
    struct Case {
        // Begins with the method's dispatch identifier and names the row in the failure message.
        const char* what;
        // Stored and not run while the table is built, because each row is called twice, once in
        // each state. It captures the locals above by reference, so the table must not outlive
        // them.
        std::function<std::string()> call;
        const char* noArea;
        const char* withArea;  // null: checked by the tests below
    };
    // The rows run from top to bottom in each pass and share one control. The block scale near the
    // end is 150000 over the atlas only if the refused moves at the top, with mode 5, scale 1234
    // or a place beyond the book, left the layer as it was.
    const Case cases[] = {
        {"23 MoveTo", [&] { return Yes(MoveTo(station.x, station.y, 4, 150000)); }, "FALSE", "TRUE"},
        {"23 MoveTo, mode 5", [&] { return Yes(MoveTo(station.x, station.y, 5, 0)); }, "FALSE", "FALSE"},
        {"23 MoveTo, a scale no layer has", [&] { return Yes(MoveTo(station.x, station.y, 4, 1234)); }, "FALSE",
         "FALSE"},
        {"23 MoveTo, beyond the book", [&] { return Yes(MoveTo(bangkok.x, bangkok.y, 0, 0)); }, "FALSE", "FALSE"},
        {"24 AddText, beyond the book",
         [&] { return std::to_string(Call<LONG>(map, dispidAddText, VT_I4, VTS_I4 VTS_I4 VTS_BSTR, bangkok.x, bangkok.y, "x")); },
         "0", "0"},
        {"25 DeleteText, none", [&] { return Yes(Call<LONG>(map, dispidDeleteText, VT_BOOL, VTS_I4, 12345L)); },
         "FALSE", "FALSE"},
        {"26 GetMouseLatLong",
         [&] { return Yes(Call<LONG>(map, dispidGetMouseLatLong, VT_BOOL, VTS_PI4 VTS_PI4, &longOut[0], &longOut[1])); },
         "FALSE", "TRUE"},
        {"29 GetMousePoint",
         [&] {
             // Needed again for every call: the row for GetMouseLatLong may have written to the
             // pair just before. Without an area the 7s have to survive, which shows that a
             // refused call does not touch its outputs.
             longOut[0] = longOut[1] = 7;
             // Kept in a variable so that the call is finished before longs() reads the pair. In a
             // single expression of additions the compiler could evaluate longs() first and report
             // the old values.
             const std::string inside =
                 Yes(Call<LONG>(map, dispidGetMousePoint, VT_BOOL, VTS_PI4 VTS_PI4, &longOut[0], &longOut[1]));
             return inside + " " + longs();
         },
         "FALSE 7,7", "TRUE 0,0"},
        {"30 GetLogPoint",
         [&] {
             return Yes(Call<LONG>(map, dispidGetLogPoint, VT_BOOL, VTS_I4 VTS_I4 VTS_PI4 VTS_PI4, station.x, station.y,
                                   &longOut[0], &longOut[1]));
         },
         "FALSE", "TRUE"},
        {"31 GetLatLongPoint",
         [&] {
             return Yes(Call<LONG>(map, dispidGetLatLongPoint, VT_BOOL, VTS_I4 VTS_I4 VTS_PI4 VTS_PI4, 10L, 20L,
                                   &longOut[0], &longOut[1]));
         },
         "FALSE", "TRUE"},
        {"32 GetLogPointArray",
         [&] {
             // The answer is the number of points converted: 2, although the output arrays have
             // room for three. Outputs longer than the count are accepted.
             return std::to_string(Call<LONG>(map, dispidGetLogPointArray, VT_I4,
                                              VTS_VARIANT VTS_VARIANT VTS_I2 VTS_PVARIANT VTS_PVARIANT,
                                              arrays.Longs({station.x, station.x}), arrays.Longs({station.y, station.y}),
                                              SHORT{2}, &outX, &outY));
         },
         "0", "2"},
        {"32 GetLogPointArray, more points than the arrays hold",
         [&] {
             // The count says two but each input array holds one, so the whole call answers 0 and
             // not 1 for the point that is there.
             return std::to_string(Call<LONG>(map, dispidGetLogPointArray, VT_I4,
                                              VTS_VARIANT VTS_VARIANT VTS_I2 VTS_PVARIANT VTS_PVARIANT,
                                              arrays.Longs({station.x}), arrays.Longs({station.y}), SHORT{2}, &outX,
                                              &outY));
         },
         "0", "0"},
        {"32 GetLogPointArray, output too short",
         [&] {
             // Only the x output is too short, one element for two points, while outY has room for
             // three. One short array is enough for the call to be refused.
             VARIANT shortX = arrays.Longs({0});
             return std::to_string(Call<LONG>(map, dispidGetLogPointArray, VT_I4,
                                              VTS_VARIANT VTS_VARIANT VTS_I2 VTS_PVARIANT VTS_PVARIANT,
                                              arrays.Longs({station.x, station.x}),
                                              arrays.Longs({station.y, station.y}), SHORT{2}, &shortX, &outY));
         },
         "0", "0"},
        {"33 GetLatLongPointArray",
         [&] {
             return std::to_string(Call<LONG>(map, dispidGetLatLongPointArray, VT_I4,
                                              VTS_VARIANT VTS_VARIANT VTS_I2 VTS_PVARIANT VTS_PVARIANT,
                                              arrays.Longs({1, 2, 3}), arrays.Longs({4, 5, 6}), SHORT{3}, &outX, &outY));
         },
         "0", "3"},
        {"33 GetLatLongPointArray, 16-bit arrays",
         [&] {
             // Everything except the element type would do for one point, so the 0 comes from the
             // 16-bit elements: the method does not widen them.
             return std::to_string(Call<LONG>(map, dispidGetLatLongPointArray, VT_I4,
                                              VTS_VARIANT VTS_VARIANT VTS_I2 VTS_PVARIANT VTS_PVARIANT,
                                              arrays.Longs({1}, VT_I2), arrays.Longs({4}, VT_I2), SHORT{1}, &outX, &outY));
         },
         "0", "0"},
        {"33 GetLatLongPointArray, no points",
         [&] {
             // The arrays are usable and only the count is zero. The answer 0 then looks the same
             // as a refusal.
             return std::to_string(Call<LONG>(map, dispidGetLatLongPointArray, VT_I4,
                                              VTS_VARIANT VTS_VARIANT VTS_I2 VTS_PVARIANT VTS_PVARIANT,
                                              arrays.Longs({1}), arrays.Longs({4}), SHORT{0}, &outX, &outY));
         },
         "0", "0"},
        {"34 IsValidAreaCode", [&] { return Yes(Call<LONG>(map, dispidIsValidAreaCode, VT_BOOL, VTS_BSTR, "kiv900")); },
         "TRUE", "TRUE"},
        {"34 IsValidAreaCode, not installed",
         [&] { return Yes(Call<LONG>(map, dispidIsValidAreaCode, VT_BOOL, VTS_BSTR, "KIV10")); }, "FALSE", "FALSE"},
        {"34 IsValidAreaCode, empty", [&] { return Yes(Call<LONG>(map, dispidIsValidAreaCode, VT_BOOL, VTS_BSTR, "")); },
         "TRUE", "TRUE"},
        {"35 AddPolyline, no points",
         [&] {
             return std::to_string(Call<LONG>(map, dispidAddPolyline, VT_I4, VTS_VARIANT VTS_VARIANT VTS_I2 VTS_VARIANT,
                                              arrays.Longs({station.x}), arrays.Longs({station.y}), SHORT{0}, leftOut));
         },
         "0", "0"},
        {"35 AddPolyline, arrays shorter than the points",
         [&] {
             // Three points are asked of arrays with one element each. The answer 0 is no figure's
             // identifier, since those that are added get one other than 0.
             return std::to_string(Call<LONG>(map, dispidAddPolyline, VT_I4, VTS_VARIANT VTS_VARIANT VTS_I2 VTS_VARIANT,
                                              arrays.Longs({station.x}), arrays.Longs({station.y}), SHORT{3}, leftOut));
         },
         "0", "0"},
        {"36 AddPolygon, KeepAttrib a string",
         [&] {
             // The three points form a valid triangle inside the book, so the string in the last
             // argument is the only thing left to refuse. A left out argument or a truth value
             // there is accepted.
             return std::to_string(Call<LONG>(map, dispidAddPolygon, VT_I4, VTS_VARIANT VTS_VARIANT VTS_I2 VTS_VARIANT,
                                              arrays.Longs({station.x, station.x + 1000, station.x}),
                                              arrays.Longs({station.y, station.y, station.y + 1000}), SHORT{3},
                                              COleVariant("yes")));
         },
         "0", "0"},
        {"37 DeletePolyline, none", [&] { return Yes(Call<LONG>(map, dispidDeletePolyline, VT_BOOL, VTS_I4, 0L)); },
         "FALSE", "FALSE"},
        {"38 DeletePolygon, none", [&] { return Yes(Call<LONG>(map, dispidDeletePolygon, VT_BOOL, VTS_I4, -1L)); },
         "FALSE", "FALSE"},
        {"39 LatLongToMeter",
         [&] {
             return Yes(Call<LONG>(map, dispidLatLongToMeter, VT_BOOL, VTS_I4 VTS_I4 VTS_PR8 VTS_PR8, station.x, station.y,
                                   &doubleOut[0], &doubleOut[1]));
         },
         "FALSE", "TRUE"},
        {"40 MeterToLatLong",
         [&] {
             return Yes(Call<LONG>(map, dispidMeterToLatLong, VT_BOOL, VTS_R8 VTS_R8 VTS_PI4 VTS_PI4, 0.0, 0.0,
                                   &longOut[0], &longOut[1]));
         },
         "FALSE", "TRUE"},
        {"41 GetDistance, the same point",
         [&] {
             // A double is written with six decimals, so the expected text stands for anything
             // that rounds to 0.000000. A negative zero would fail, because it is written with its
             // sign.
             return std::to_string(Call<double>(map, dispidGetDistance, VT_R8, VTS_I4 VTS_I4 VTS_I4 VTS_I4, station.x,
                                                station.y, station.x, station.y));
         },
         "0.000000", "0.000000"},
        {"42 GetAngle, the same point",
         [&] {
             // Two equal points have no direction, and the method answers 0 for them instead of an
             // invalid number, which would be written as text of another kind.
             return std::to_string(Call<double>(map, dispidGetAngle, VT_R8, VTS_I4 VTS_I4 VTS_I4 VTS_I4, station.x,
                                                station.y, station.x, station.y));
         },
         "0.000000", "0.000000"},
        {"43 GetMapImage, a handle of no context",
         [&] {
             return std::to_string(Call<LONG>(map, dispidGetMapImage, VT_I4,
                                              VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, 987654L, 0L, 0L, 10L, 10L,
                                              0L, 0L));
         },
         "0", "0"},
        {"44 AddTextEx, beyond the book",
         [&] {
             return std::to_string(Call<LONG>(map, dispidAddTextEx, VT_I4,
                                              VTS_I4 VTS_I4 VTS_BSTR VTS_I2 VTS_BOOL VTS_I4 VTS_I4, bangkok.x, bangkok.y,
                                              "x", SHORT{0}, FALSE, 0L, 0L));
         },
         "0", "0"},
        // The view of no area has its mapper too.
        {"45 MeterToLog",
         [&] {
             return Yes(Call<LONG>(map, dispidMeterToLog, VT_BOOL, VTS_R8 VTS_R8 VTS_PI4 VTS_PI4, 0.0, 0.0, &longOut[0],
                                   &longOut[1]));
         },
         "TRUE", "TRUE"},
        {"46 LogToMeter",
         [&] {
             return Yes(Call<LONG>(map, dispidLogToMeter, VT_BOOL, VTS_I4 VTS_I4 VTS_PR8 VTS_PR8, 0L, 0L, &doubleOut[0],
                                   &doubleOut[1]));
         },
         "TRUE", "TRUE"},
        {"47 GetMouseMeter",
         [&] {
             return Yes(Call<LONG>(map, dispidGetMouseMeter, VT_BOOL, VTS_PR8 VTS_PR8, &doubleOut[0], &doubleOut[1]));
         },
         "TRUE", "TRUE"},
        {"48 IncludeMeterPoint, far away",
         [&] { return Yes(Call<LONG>(map, dispidIncludeMeterPoint, VT_BOOL, VTS_R8 VTS_R8, 1e9, 1e9)); }, "FALSE",
         "FALSE"},
        {"49 GetLayerBlockScale",
         [&] { return std::to_string(Call<LONG>(map, dispidGetLayerBlockScale, VT_I4, VTS_NONE)); }, "0", "150000"},
        {"50 GetMapImageWithLatLong, beyond the book", [&] { return imageWithLatLong(20, bangkok, 3000000); }, "0",
         "0"},
        {"50 GetMapImageWithLatLong, an empty rectangle", [&] { return imageWithLatLong(0, station, 150000); }, "0",
         "0"},
    };

    // The pass without an area has to come first: the second one opens the atlas and nothing in
    // the loop closes it again.
    for (const bool withArea : {false, true}) {
        if (withArea)
            OpenAt(kTokyoStation, 150000);
        for (const Case& c : cases) {
            const char* expect = withArea ? c.withArea : c.noArea;
            // The row runs inside a wrapper that reports the error code of a refused call, 0 when
            // there was none. A call that raises an error then fails its own row, and the rows
            // after it still run.
            const dispatchtest::Refusal refusal = dispatchtest::RefusalOf([&] {
                // A row without an expected text is not called at all in that pass, so it would
                // not be checked for errors there either.
                if (expect) {
                    EXPECT_EQ(c.call(), expect) << c.what << (withArea ? " over the atlas" : " without an area");
                }
            });
            EXPECT_EQ(refusal.code, 0) << c.what << ": no method raises an error";
        }
    }
    // Moving to the scale already shown is no change of layer, and a refused move is none either,
    // so after both passes the host must have been told of none.
    EXPECT_TRUE(m_host.Of(eventidLayerChanged).empty());
}

// Each conversion is followed by its inverse, and the result of one pair feeds the next: pixel to
// latitude and longitude, those to metres, and the same pixel to metres directly. The two ways to
// the metres must meet, which catches an error that a conversion and its inverse share.
TEST_F(Vstrn98MapMethodsTest, ConversionsComeBackToWhereTheyBegan)
{
    OpenAt(kTokyoStation, 150000);
    const COleDispatchDriver& map = m_control;
    // The two opposite corners, a pixel inside, and one with x = -50, left of the window: the
    // conversions are not limited to what the window shows.
    const POINT pixels[] = {{0, 0}, {kCentre.x, kCentre.y}, {kWidth - 1, kHeight - 1}, {-50, 900}};
    for (const POINT& pixel : pixels) {
        SCOPED_TRACE(std::to_string(pixel.x) + "," + std::to_string(pixel.y));
        // Pixel to latitude/longitude and back.
        LONG latitude = 0;
        LONG longitude = 0;
        ASSERT_TRUE(Call<LONG>(map, dispidGetLatLongPoint, VT_BOOL, VTS_I4 VTS_I4 VTS_PI4 VTS_PI4, pixel.x, pixel.y,
                               &latitude, &longitude));
        LONG x = 0;
        LONG y = 0;
        ASSERT_TRUE(Call<LONG>(map, dispidGetLogPoint, VT_BOOL, VTS_I4 VTS_I4 VTS_PI4 VTS_PI4, latitude, longitude, &x,
                               &y));
        // One pixel of play, because the position in between was cut to whole units and the pixel
        // is a whole number as well.
        EXPECT_NEAR(x, pixel.x, 1);
        EXPECT_NEAR(y, pixel.y, 1);

        // Latitude/longitude to plane metres and back.
        double east = 0;
        double north = 0;
        // Starts from the whole units just read and not from the pixel, so the metres carry the
        // rounding of the step before.
        ASSERT_TRUE(Call<LONG>(map, dispidLatLongToMeter, VT_BOOL, VTS_I4 VTS_I4 VTS_PR8 VTS_PR8, latitude, longitude,
                               &east, &north));
        LONG latitudeBack = 0;
        LONG longitudeBack = 0;
        ASSERT_TRUE(Call<LONG>(map, dispidMeterToLatLong, VT_BOOL, VTS_R8 VTS_R8 VTS_PI4 VTS_PI4, east, north,
                               &latitudeBack, &longitudeBack));
        EXPECT_NEAR(latitudeBack, latitude, 1);
        EXPECT_NEAR(longitudeBack, longitude, 1);

        // Pixel to plane metres and back; the metres are those of the same
        // place on the ground.
        double xMeter = 0;
        double yMeter = 0;
        ASSERT_TRUE(Call<LONG>(map, dispidLogToMeter, VT_BOOL, VTS_I4 VTS_I4 VTS_PR8 VTS_PR8, pixel.x, pixel.y, &xMeter,
                               &yMeter));
        // One way went through whole units of latitude and longitude, about 3 cm each on the
        // ground, and the other did not, so the metres agree closely but not exactly.
        EXPECT_NEAR(xMeter, east, 1.0);
        EXPECT_NEAR(yMeter, north, 1.0);
        // Reuses x and y, which still hold the result of the first round trip and are overwritten
        // here.
        ASSERT_TRUE(Call<LONG>(map, dispidMeterToLog, VT_BOOL, VTS_R8 VTS_R8 VTS_PI4 VTS_PI4, xMeter, yMeter, &x, &y));
        // Exact, unlike the round trip by latitude and longitude: the metres are doubles, and
        // nothing was rounded to whole numbers on the way.
        EXPECT_EQ(x, pixel.x);
        EXPECT_EQ(y, pixel.y);
    }

    // The arrays convert as the single points do.
    CArrays arrays;
    // The caller provides the outputs at full length, since the methods fill the arrays they are
    // given and refuse ones that are too short.
    VARIANT latitudes = arrays.Longs({0, 0, 0});
    VARIANT longitudes = arrays.Longs({0, 0, 0});
    VARIANT xs = arrays.Longs({0, 0, 0});
    VARIANT ys = arrays.Longs({0, 0, 0});
    EXPECT_EQ(Call<LONG>(map, dispidGetLatLongPointArray, VT_I4, VTS_VARIANT VTS_VARIANT VTS_I2 VTS_PVARIANT VTS_PVARIANT,
                         arrays.Longs({0, kCentre.x, kWidth - 1}), arrays.Longs({0, kCentre.y, kHeight - 1}), SHORT{3},
                         &latitudes, &longitudes),
              3);
    // The outputs of the call before are its inputs here, so an exchange of latitude and longitude
    // in only one of the two methods would show in the pixels.
    EXPECT_EQ(Call<LONG>(map, dispidGetLogPointArray, VT_I4, VTS_VARIANT VTS_VARIANT VTS_I2 VTS_PVARIANT VTS_PVARIANT,
                         latitudes, longitudes, SHORT{3}, &xs, &ys),
              3);
    const std::vector<LONG> x = CArrays::Values(xs);
    const std::vector<LONG> y = CArrays::Values(ys);
    const std::vector<LONG> wantX{0, kCentre.x, kWidth - 1};
    const std::vector<LONG> wantY{0, kCentre.y, kHeight - 1};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(x[i], wantX[i], 1) << i;
        EXPECT_NEAR(y[i], wantY[i], 1) << i;
    }

    // The scroll range holds the centre's plane point.
    double xMeter = 0;
    double yMeter = 0;
    ASSERT_TRUE(Call<LONG>(map, dispidLogToMeter, VT_BOOL, VTS_I4 VTS_I4 VTS_PR8 VTS_PR8, kCentre.x, kCentre.y, &xMeter,
                           &yMeter));
    EXPECT_TRUE(Call<LONG>(map, dispidIncludeMeterPoint, VT_BOOL, VTS_R8 VTS_R8, xMeter, yMeter));
    // Ten thousand kilometres further east with the same y, so it must be x alone that takes the
    // point out of the range.
    EXPECT_FALSE(Call<LONG>(map, dispidIncludeMeterPoint, VT_BOOL, VTS_R8 VTS_R8, xMeter + 1e7, yMeter));
}

// The mouse position the control keeps is the last message's: inside the
// window, and after a drag that left it.
TEST_F(Vstrn98MapMethodsTest, TheLastMousePosition)
{
    OpenAt(kTokyoStation, 150000);
    const COleDispatchDriver& map = m_control;
    // The client area leaves out the scroll bars.
    CRect client;
    // Read after the atlas is open, because the scroll bars come with the map and make the client
    // area smaller.
    m_map.GetClientRect(&client);
    // The right and bottom of a rectangle are the first pixels outside it: client.right - 1 counts
    // as inside and client.right does not. The button messages show that any mouse message sets
    // the position, not only a move.
    const struct {
        UINT message;
        POINT point;
        BOOL inside;
    } moves[] = {
        {WM_MOUSEMOVE, {100, 200}, TRUE},
        {WM_MOUSEMOVE, {0, 0}, TRUE},
        {WM_MOUSEMOVE, {client.right - 1, client.bottom - 1}, TRUE},
        {WM_MOUSEMOVE, {client.right, 10}, FALSE},
        {WM_MOUSEMOVE, {10, client.bottom}, FALSE},
        {WM_RBUTTONDOWN, {-5, 10}, FALSE},
        {WM_RBUTTONUP, {30, 40}, TRUE},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(std::to_string(m.point.x) + "," + std::to_string(m.point.y));
        // The two coordinates travel as 16-bit halves of one number. -5 is sent as 0xFFFB and has
        // to be read back with its sign, otherwise the method would answer 65531. SendMessage
        // returns after the message is handled, so the position can be asked for at once.
        m_map.SendMessage(m.message, 0, MAKELPARAM(static_cast<WORD>(m.point.x), static_cast<WORD>(m.point.y)));
        LONG x = 7;
        LONG y = 7;
        // FALSE says only that the point is outside the window. The coordinates are filled in all
        // the same, unlike the call without an area, which leaves them alone.
        EXPECT_EQ(Call<LONG>(map, dispidGetMousePoint, VT_BOOL, VTS_PI4 VTS_PI4, &x, &y), m.inside);
        EXPECT_EQ(x, m.point.x);
        EXPECT_EQ(y, m.point.y);

        // Its place on the ground, truncated rather than rounded.
        LONG latitude = 0;
        LONG longitude = 0;
        // Succeeds for the points outside the window too: unlike GetMousePoint, it does not answer
        // whether the mouse is inside.
        ASSERT_TRUE(Call<LONG>(map, dispidGetMouseLatLong, VT_BOOL, VTS_PI4 VTS_PI4, &latitude, &longitude));
        LONG rounded[2] = {0, 0};
        ASSERT_TRUE(Call<LONG>(map, dispidGetLatLongPoint, VT_BOOL, VTS_I4 VTS_I4 VTS_PI4 VTS_PI4, m.point.x, m.point.y,
                               &rounded[0], &rounded[1]));
        // Rounding can exceed truncation by one unit at most: 10.7 gives 11 against 10, and 10.2
        // gives 10 both times. The difference is never negative here because latitude and
        // longitude are positive in Japan; south or west of zero, truncation would go the other
        // way.
        EXPECT_GE(rounded[0] - latitude, 0);
        EXPECT_LE(rounded[0] - latitude, 1);
        EXPECT_GE(rounded[1] - longitude, 0);
        EXPECT_LE(rounded[1] - longitude, 1);
        double meter[2] = {0, 0};
        double expect[2] = {0, 0};
        ASSERT_TRUE(Call<LONG>(map, dispidGetMouseMeter, VT_BOOL, VTS_PR8 VTS_PR8, &meter[0], &meter[1]));
        ASSERT_TRUE(Call<LONG>(map, dispidLogToMeter, VT_BOOL, VTS_I4 VTS_I4 VTS_PR8 VTS_PR8, m.point.x, m.point.y,
                               &expect[0], &expect[1]));
        // Compared without tolerance, since both methods convert the same pixel and answer in
        // doubles.
        EXPECT_EQ(meter[0], expect[0]);
        EXPECT_EQ(meter[1], expect[1]);
    }
}

// On the sphere of 6,370,300 m: along a meridian, along a parallel and
// across, against the formulas of the great circle worked out here.
TEST_F(Vstrn98MapMethodsTest, DistancesAndAnglesOnTheSphere)
{
    OpenAt(kTokyoStation, 150000);
    const struct {
        double lat1, lon1, lat2, lon2;
    } cases[] = {
        {35.0, 139.0, 36.0, 139.0},                                                     // north
        {36.0, 139.0, 35.0, 139.0},                                                     // south
        {35.0, 139.0, 35.0, 140.0},                                                     // east
        {kTokyoStation.latitude, kTokyoStation.longitude, 35.465833, 139.622778},       // to Yokohama
        {kTokyoStation.latitude, kTokyoStation.longitude, 35.7347, 140.8267},           // to Choshi
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.lat2) + "," + std::to_string(c.lon2));
        // The order of the arguments is latitude, longitude, latitude, longitude, in whole units,
        // while the expected values below are worked out from the degrees themselves.
        const LONG a = Msec(c.lat1);
        const LONG b = Msec(c.lon1);
        const LONG d = Msec(c.lat2);
        const LONG e = Msec(c.lon2);
        const double distance =
            Call<double>(m_control, dispidGetDistance, VT_R8, VTS_I4 VTS_I4 VTS_I4 VTS_I4, a, b, d, e);
        const double angle = Call<double>(m_control, dispidGetAngle, VT_R8, VTS_I4 VTS_I4 VTS_I4 VTS_I4, a, b, d, e);
        // 5 cm leaves room for both ends having been cut to whole units of about 3 cm.
        EXPECT_NEAR(distance, Distance(c.lat1, c.lon1, c.lat2, c.lon2), 0.05);
        double bearing = Bearing(c.lat1, c.lon1, c.lat2, c.lon2);
        // The control counts from 0 to 360 and Bearing from -180 to 180, so due west, -90 here,
        // has to become 270 before the two are compared.
        if (bearing < 0)
            bearing += 360.0;
        EXPECT_NEAR(angle, bearing, 1e-4);
    }
    // Checked against radius times angle, without the Distance function, so that a mistake there
    // cannot hide one in the control. Whole degrees convert to units without loss, which allows
    // the tighter 1 cm.
    EXPECT_NEAR(Call<double>(m_control, dispidGetDistance, VT_R8, VTS_I4 VTS_I4 VTS_I4 VTS_I4, Msec(35), Msec(139),
                             Msec(36), Msec(139)),
                kSphere * kRadiansPerDegree, 0.01)
        << "one degree of a meridian";
}

// The image a host takes of the current map, from the window's top-left
// pixel, is the window's own picture; placed elsewhere in the host's image
// it is that picture moved. Centred on a position, it is the same whatever
// turns of 360 degrees its longitude makes.
TEST_F(Vstrn98MapMethodsTest, MapImagesAreTheMapTheWindowShows)
{
    OpenAt(kTokyoStation, 150000);
    CRect client;
    m_map.GetClientRect(&client);
    // A copy of its own, so that nothing painted into the window later can change what the images
    // are compared with.
    const QImage painted = m_map.GetBackingImage()->copy();
    // Builds the call for one rectangle: first its place and size in the host's image, then the
    // window pixel that its top-left corner shows.
    const auto getMapImage = [&](LONG x, LONG y, LONG width, LONG height, LONG xMap, LONG yMap) {
        // Captured by value because Rendered runs the inner function after the outer one has
        // returned and its parameters are gone.
        return [=, this](LONG hDC) {
            return Call<LONG>(m_control, dispidGetMapImage, VT_I4, VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4,
                              hDC, x, y, width, height, xMap, yMap);
        };
    };
    LONG result = -1;
    const QImage whole = Rendered(getMapImage(0, 0, client.Width(), client.Height(), 0, 0), result, client.Width(),
                                  client.Height());
    EXPECT_TRUE(result == 5 || result == 6) << "complete, from the layer's own sheets or wider ones: " << result;
    // Compares size and every pixel, so the image has to be as large as the client area, without
    // the scroll bars.
    EXPECT_TRUE(whole == painted);

    // 100 x 80 pixels of the window from (200, 150), at (10, 20) of the image.
    const QImage part = Rendered(getMapImage(10, 20, 100, 80, 200, 150), result, 120, 100);
    EXPECT_TRUE(result == 5 || result == 6) << result;
    EXPECT_TRUE(part.copy(10, 20, 100, 80) == painted.copy(200, 150, 100, 80));
    EXPECT_EQ(part.pixel(5, 5), 0xFF123456u) << "outside the rectangle the image stays";

    // Asks for 1:600,000 while the window shows 1:150,000, so the picture has to come from another
    // layer than the window's.
    const auto withLatLong = [&](LONG longitude) {
        return [=, this](LONG hDC) {
            return Call<LONG>(m_control, dispidGetMapImageWithLatLong, VT_I4,
                              VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, hDC, 0L, 0L, 200L, 150L,
                              Msec(kTokyoStation.latitude), longitude, 600000L);
        };
    };
    const LONG longitude = Msec(kTokyoStation.longitude);
    const QImage plain = Rendered(withLatLong(longitude), result, 200, 150);
    EXPECT_EQ(result, 6);
    // A turn more is about 1.8 thousand million units, still below the 32-bit limit of
    // 2,147,483,647. A second turn would not fit.
    for (const LONG turned : {longitude + 360 * kMsec, longitude - 360 * kMsec}) {
        LONG again = -1;
        EXPECT_TRUE(Rendered(withLatLong(turned), again, 200, 150) == plain) << turned;
        EXPECT_EQ(again, result);
    }
    // Rendering at 1:600,000 must not leave that layer behind as the window's own.
    EXPECT_EQ(GetLayerScale(), 150000) << "the window's map is left as it was";
}

// A place at or beyond a pole is on no map, though the widest layer's
// Mercator puts it amid Japan: its picture is refused and the host's image
// stays as it was, at that layer's scale and, beyond the pole, at the
// window's own.
TEST_F(Vstrn98MapMethodsTest, NoMapImageOfAPlaceAtOrBeyondAPole)
{
    OpenAt(kTokyoStation, 150000);
    const LONG longitude = Msec(kTokyoStation.longitude);
    // The extreme values are the ends of the 32-bit range, about 596 degrees either way, where
    // sums inside the control could overflow. The lowest is written as -0x7FFFFFFF - 1 because
    // 0x80000000 would be an unsigned number.
    const struct {
        LONG latitude;
        LONG scale;
    } cases[] = {
        {Msec(90.0), 3000000},        {Msec(-90.0), 3000000}, {Msec(91.0), 3000000},
        {Msec(-95.0), 3000000},       {0x7FFFFFFF, 3000000},  {-0x7FFFFFFF - 1, 3000000},
        {Msec(91.0), 0},              {0x7FFFFFFF, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.latitude) + " at " + std::to_string(c.scale));
        LONG result = -1;
        const QImage image = Rendered(
            [&](LONG hDC) {
                return Call<LONG>(m_control, dispidGetMapImageWithLatLong, VT_I4,
                                  VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, hDC, 0L, 0L, 100L, 80L,
                                  c.latitude, longitude, c.scale);
            },
            result, 100, 80);
        EXPECT_EQ(result, 0);
        // Filled with the same marker colour as in Rendered, so equality means that not a single
        // pixel was painted, not even a background.
        QImage untouched(100, 80, QImage::Format_RGB32);
        untouched.fill(0xFF123456);
        EXPECT_TRUE(image == untouched);
    }
    EXPECT_EQ(GetLayerScale(), 150000) << "the window's map is left as it was";
}

// The host's context comes back as it went, unclipped, so that the host
// draws on around the picture (as the second edition gives it back).
TEST_F(Vstrn98MapMethodsTest, TheMapImageLeavesTheHostsContextUnclipped)
{
    OpenAt(kTokyoStation, 150000);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    // One context for both calls, unlike in Rendered, because its state after each call is what
    // the test looks at.
    CDC dc(&image);
    const LONG hDC = static_cast<LONG>(dc.GetSafeHdc());
    const auto clipBox = [&dc] {
        CRect box;
        dc.GetClipBox(&box);
        return box;
    };
    const CRect whole(0, 0, kWidth, kHeight);
    // The starting state must be the full image, otherwise the comparisons after the calls would
    // prove nothing.
    ASSERT_EQ(clipBox(), whole);
    // The rectangle is smaller than the image on purpose: a clip left behind would show as (10,
    // 10, 74, 58). The answer must not be 0, since a refused call would leave the context as it
    // was without showing anything.
    EXPECT_NE(Call<LONG>(m_control, dispidGetMapImage, VT_I4, VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, hDC,
                         10L, 10L, 64L, 48L, 0L, 0L),
              0);
    EXPECT_EQ(clipBox(), whole) << "GetMapImage";
    EXPECT_NE(Call<LONG>(m_control, dispidGetMapImageWithLatLong, VT_I4,
                         VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, hDC, 10L, 10L, 64L, 48L,
                         Msec(kTokyoStation.latitude), Msec(kTokyoStation.longitude), 150000L),
              0);
    EXPECT_EQ(clipBox(), whole) << "GetMapImageWithLatLong";
}

// Adds one object of each kind, then deletes by every method in an order that shows that an
// identifier works only with the method of its own kind, and only once.
TEST_F(Vstrn98MapMethodsTest, TextsAndFiguresAddedAndDeleted)
{
    OpenAt(kTokyoStation, 150000);
    const COleDispatchDriver& map = m_control;
    const LONG lat = Msec(kTokyoStation.latitude);
    const LONG lon = Msec(kTokyoStation.longitude);
    const LONG text = Call<LONG>(map, dispidAddText, VT_I4, VTS_I4 VTS_I4 VTS_BSTR, lat, lon, "Tokyo");
    // The same words at the same place as the text before, with a second position 10 arc seconds,
    // about 300 m, further north. The two must still get different identifiers.
    const LONG pulled = Call<LONG>(map, dispidAddTextEx, VT_I4, VTS_I4 VTS_I4 VTS_BSTR VTS_I2 VTS_BOOL VTS_I4 VTS_I4,
                                   lat, lon, "Tokyo", SHORT{0}, TRUE, lat + 10000, lon + 10000);
    CArrays arrays;
    const VARIANT leftOut = LeftOut();
    const LONG polyline = Call<LONG>(map, dispidAddPolyline, VT_I4, VTS_VARIANT VTS_VARIANT VTS_I2 VTS_VARIANT,
                                     arrays.Longs({lat, lat + 10000}), arrays.Longs({lon, lon + 10000}), SHORT{2},
                                     leftOut);
    // The last argument is a real truth value here and left out for the polyline; both forms are
    // accepted.
    const LONG polygon = Call<LONG>(map, dispidAddPolygon, VT_I4, VTS_VARIANT VTS_VARIANT VTS_I2 VTS_VARIANT,
                                    arrays.Longs({lat, lat + 10000, lat}), arrays.Longs({lon, lon, lon + 10000}),
                                    SHORT{3}, COleVariant(static_cast<SHORT>(VARIANT_TRUE), VT_BOOL));
    for (const LONG id : {text, pulled, polyline, polygon})
        EXPECT_NE(id, 0);
    EXPECT_NE(text, pulled);
    // The order matters. The calls of the wrong kind come first, while the objects still exist,
    // and the later TRUE for the same identifiers shows that those calls removed nothing. The
    // repeated deletes at last answer FALSE because the object has gone.
    const struct {
        DISPID method;
        LONG id;
        BOOL deleted;
    } deletes[] = {
        {dispidDeletePolyline, polygon, FALSE}, {dispidDeletePolygon, polyline, FALSE},
        {dispidDeleteText, polyline, FALSE},    {dispidDeletePolyline, polyline, TRUE},
        {dispidDeletePolyline, polyline, FALSE}, {dispidDeletePolygon, polygon, TRUE},
        {dispidDeleteText, text, TRUE},          {dispidDeleteText, pulled, TRUE},
        {dispidDeleteText, text, FALSE},
    };
    for (const auto& d : deletes)
        EXPECT_EQ(Call<LONG>(map, d.method, VT_BOOL, VTS_I4, d.id), d.deleted) << d.method << " " << d.id;
}

} // namespace
