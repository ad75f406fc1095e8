// The second-edition control's methods (dispatch identifiers 101 to 146)
// as a host calls them by identifier over the sample atlas: texts and
// figures added, tagged, enabled, picked by a double click and deleted, a
// stale identity refused, conversions there and back, distances, angles
// and areas, the CD information of the drives of a test drive table, the
// map image in a host's context against the window's own picture, and the
// clipboard (what both editions' methods do alike:
// controlcore/module/mapmethods_test.cpp).

#include "samplemaptest.h"

#include "platform/com/bstr.h"
#include "platform/com/dispatchdriver.h"
#include "platform/gdi/dc.h"
#include "platform/registry/registry.h"
#include "platform/win/clipboard.h"
#include "platform/win/globalmemory.h"
#include "platform/win/messagebox.h"
#include "resources/vstrnct2ocx/controldispids.h"
#include "support/automationarrays.h"
#include "support/dispatchcalls.h"
#include "support/iconbytes.h"
#include "support/messageboxrecorder.h"
#include "support/testhttpserver.h"
#include "support/winsupport.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using dispatchtest::Call;
using dispatchtest::LeftOut;
using namespace vstrnct2;

// Width and height are those of the map window the fixture shows: the picture tests compare an
// image of this size with the window's own pixels at the same coordinates, so the two must agree.
constexpr int kWidth = 640;
constexpr int kHeight = 480;
// (320, 240), the point where the tests expect m_latitude and m_longitude to fall. Clicks are
// given as small offsets from it.
constexpr QPoint kCentre{kWidth / 2, kHeight / 2};

// Wraps a number as VT_I2 for the optional VARIANT arguments. It holds no allocated memory, so
// callers need no VariantClear.
VARIANT Short(SHORT number)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I2;
    value.iVal = number;
    return value;
}

// Shortens the calls that take a text's or a figure's handle. The helpers choose the argument and
// result types from the dispatch identifier, so a test states just the method, the handle and the
// value.
class Vstrnct2MapMethodsTest : public SampleMapTest {
protected:
    // Gives the new text's handle, or 0 when the control refuses it. The two icon arguments are
    // optional in the method: pass LeftOut() for a text without them.
    LONG AddText(LONG latitude, LONG longitude, const char* title, const VARIANT& iconId, const VARIANT& iconType)
    {
        return Call<LONG>(m_control, dispidAddText, VT_I4, VTS_I4 VTS_I4 VTS_BSTR VTS_VARIANT VTS_VARIANT, latitude,
                          longitude, title, iconId, iconType);
    }
    // A method of a handle: its BOOL results read as 1 and 0.
    LONG ById(DISPID dispid, LONG handle)
    {
        return Call<LONG>(m_control, dispid, Answers(dispid), VTS_I4, handle);
    }
    // The second argument's type follows the method. SetTextData with 77 goes out as two VT_I4,
    // while SetTextEnable with 0 goes out as a VT_I4 and a VT_BOOL.
    LONG ById(DISPID dispid, LONG handle, LONG value)
    {
        // Adjacent string literals join before the conditional operator applies, so each branch is
        // one whole parameter list.
        return Call<LONG>(m_control, dispid, Answers(dispid), dispid == dispidSetTextEnable ||
                                                                      dispid == dispidSetFigureEnable
                                                                  ? VTS_I4 VTS_BOOL
                                                                  : VTS_I4 VTS_I4,
                          handle, value);
    }
    // The two data getters answer a full LONG, such as the tag 77; whatever else is passed is
    // taken to answer a BOOL. A further method that returns a number has to be named here before
    // ById can call it.
    static VARTYPE Answers(DISPID dispid)
    {
        return dispid == dispidGetTextData || dispid == dispidGetFigureData ? VT_I4 : VT_BOOL;
    }
};

TEST_F(Vstrnct2MapMethodsTest, TextsAddedTaggedEnabledPickedAndDeleted)
{
    const VARIANT leftOut = LeftOut();
    const LONG text = AddText(m_latitude, m_longitude, "Station", leftOut, leftOut);
    // 3600000 units make a degree, so this is 72000 units or 0.02 degrees to the south. The texts
    // with icons go there to keep them out of the way of the double clicks near the centre.
    const LONG south = m_latitude - 3600000 / 50;  // well below the window's centre
    ASSERT_NE(text, 0);
    // The calls run while the table is being built, in the order written, and the loop afterwards
    // just compares. The order matters: SetTextData must store 77 before GetTextData reads it.
    // Where a new handle is expected, the comparison with 0 reduces it to 1.
    const struct {
        const char* what;
        LONG result;
        LONG expected;
    } kCases[] = {
        {"AddText outside every layer", AddText(0, 0, "nowhere", leftOut, leftOut), 0},
        {"AddText with a 16-pixel icon of the cache", AddText(south, m_longitude, "icon", Short(1), Short(1)) != 0, 1},
        {"AddText with IconType 7", AddText(south, m_longitude, "icon", Short(1), Short(7)) != 0, 1},
        {"SetTextData", ById(dispidSetTextData, text, 77), 1},
        {"GetTextData", ById(dispidGetTextData, text), 77},
        {"SetTextData of handle 0", ById(dispidSetTextData, 0, 5), 0},
        {"GetTextData of handle 0", ById(dispidGetTextData, 0), 0},
        {"GetTextEnable", ById(dispidGetTextEnable, text), 1},
        {"SetTextEnable of handle 0", ById(dispidSetTextEnable, 0, 1), 0},
        {"DeleteFigure of a text", ById(dispidDeleteFigure, text), 0},
    };
    for (const auto& test : kCases)
        EXPECT_EQ(test.result, test.expected) << test.what;

    // The label stands right of its point, past the pointer.
    DoubleClick(kCentre + QPoint(20, 0));
    // The event carries the handle and then the tag, so this relies on the 77 stored through the
    // table above.
    const std::string picked = "7 I4:" + std::to_string(text) + " I4:77";
    EXPECT_EQ(m_host.Of(eventidPickText), std::vector<std::string>{picked});

    ASSERT_EQ(ById(dispidSetTextEnable, text, 0), 1);
    EXPECT_EQ(ById(dispidGetTextEnable, text), 0);
    // The first pick is still on record; without clearing it the check for no event would fail
    // even if the disabled text stayed silent.
    m_host.Clear();
    DoubleClick(kCentre + QPoint(20, 0));
    EXPECT_TRUE(m_host.Of(eventidPickText).empty()) << "a disabled text is not picked";

    ASSERT_EQ(ById(dispidDeleteText, text), 1);
    // Each setter stands before its getter for a reason: the text was disabled and tagged 77 when
    // it was deleted, so a handle that still worked would now answer 1 to both getters instead of
    // 0.
    const struct {
        const char* what;
        LONG result;
    } kStale[] = {
        {"DeleteText", ById(dispidDeleteText, text)},
        {"SetTextData", ById(dispidSetTextData, text, 1)},
        {"GetTextData", ById(dispidGetTextData, text)},
        {"SetTextEnable", ById(dispidSetTextEnable, text, 1)},
        {"GetTextEnable", ById(dispidGetTextEnable, text)},
    };
    for (const auto& stale : kStale)
        EXPECT_EQ(stale.result, 0) << stale.what << " of a deleted text";
}

// A host makes a text with an icon it registered from a server that keeps
// its answer back: the text shows the icon once the server answers.
TEST_F(Vstrnct2MapMethodsTest, ATextMadeWhileItsIconDownloadsShowsTheIconWhenItComes)
{
    const icontest::Bytes file = icontest::IconFile({icontest::Image16().AsEntry()});
    nettest::CTestHttpServer server;
    bool answer = false;
    // The condition holds answer by reference, so setting the variable further down releases the
    // reply without another call on the server.
    server.Answer(nettest::WholeWhen([&] { return answer; }, 200, icontest::Served(file)));
    const auto icons = Object(m_map, dispidIconCollect);
    // Registering must give an id at once although the server has not replied; the text below is
    // made with that id while the download is still waiting.
    const LONG icon = Call<LONG>(*icons, 101, VT_I4, VTS_BSTR, server.Url("/pin.ico").c_str());
    ASSERT_NE(icon, 0);
    // The id travels as a VT_I2, so it has to fit a signed 16-bit number, 32767 at most.
    ASSERT_NE(AddText(m_latitude, m_longitude, "pin", Short(static_cast<SHORT>(icon)), Short(1)), 0);
    // UpdateWindow carries out a repaint that is already due but does not ask for one. The icon
    // can thus show up in the count only if the control itself marks the map for redrawing when
    // the download ends.
    const auto iconPixels = [&] {
        m_map.UpdateWindow();
        return icontest::PaletteColoursNear(*m_map.GetBackingImage(), kCentre, 24, icontest::Image16());
    };
    // A 16 by 16 icon has 256 pixels. Fewer than 20 matches leaves room for map colours that
    // happen to be close, and more than 200 below needs most of the icon to be drawn.
    EXPECT_LT(iconPixels(), 20) << "the default icon while the server keeps it back";
    answer = true;
    // The messages have to be pumped here, since the reply arrives while the loop runs and not
    // inside a call of the control.
    EXPECT_TRUE(wintest::PumpUntil([&] { return iconPixels() > 200; }));
}

TEST_F(Vstrnct2MapMethodsTest, FiguresAddedPickedAndDeletedByAnyOfTheThreeMethods)
{
    CArrays arrays;
    // 18000 units, or 0.005 degrees.
    const LONG step = 3600000 / 200;  // a few pixels at the layer shown
    // Both ends share the centre's latitude and lie one step to either side of it, so the line
    // runs level through the middle of the window, where the double click will fall.
    const VARIANT latitudes = arrays.Longs({m_latitude, m_latitude});
    const VARIANT longitudes = arrays.Longs({m_longitude - step, m_longitude + step});
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    // The variant owns this string. It is used for one refused call and then freed by
    // VariantClear.
    text.bstrVal = platform::com::BstrFromCString("yes");
    const auto addPolyline = [&](SHORT points, const VARIANT& keep) {
        return Call<LONG>(m_control, dispidAddPolyline, VT_I4, VTS_VARIANT VTS_VARIANT VTS_I2 VTS_VARIANT, latitudes,
                          longitudes, points, keep);
    };
    EXPECT_EQ(addPolyline(2, text), 0) << "KeepAttrib given as a string";
    EXPECT_EQ(addPolyline(3, LeftOut()), 0) << "more points than the arrays hold";
    VariantClear(&text);
    // The same two points as in the refused calls, now with a valid count and the last argument
    // left out, so those refusals were due to the string and the count alone.
    const LONG line = addPolyline(2, LeftOut());
    ASSERT_NE(line, 0);
    // A triangle whose corners all lie at least one step north of the line. It can therefore stay
    // enabled without taking the double click meant for the line.
    const LONG polygon = Call<LONG>(m_control, dispidAddPolygon, VT_I4, VTS_VARIANT VTS_VARIANT VTS_I2 VTS_VARIANT,
                                    arrays.Longs({m_latitude + step, m_latitude + step, m_latitude + 2 * step}),
                                    arrays.Longs({m_longitude, m_longitude + step, m_longitude}), SHORT{3}, Short(1));
    ASSERT_NE(polygon, 0);
    const LONG circle = Call<LONG>(m_control, dispidAddCircle, VT_I4, VTS_I4 VTS_I4 VTS_R8 VTS_VARIANT, m_latitude,
                                   m_longitude, 500.0, LeftOut());
    const LONG rect = Call<LONG>(m_control, dispidAddRect, VT_I4, VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_VARIANT,
                                 m_latitude + step, m_longitude - step, m_latitude - step, m_longitude + step, LeftOut());
    EXPECT_NE(circle, 0);
    EXPECT_NE(rect, 0);
    // The tag 5 comes back twice, from GetFigureData and as the last argument of the pick event.
    ASSERT_EQ(ById(dispidSetFigureData, line, 5), 1);
    EXPECT_EQ(ById(dispidGetFigureData, line), 5);

    // The circle and the rectangle lie around the line: only they are
    // disabled, so the line's outline takes the double click.
    ASSERT_EQ(ById(dispidSetFigureEnable, circle, 0), 1);
    ASSERT_EQ(ById(dispidSetFigureEnable, rect, 0), 1);
    EXPECT_EQ(ById(dispidGetFigureEnable, rect), 0);
    // One pixel below the centre rather than on it, so the pick has to work at that small distance
    // from the line's position.
    DoubleClick(kCentre + QPoint(0, 1));
    EXPECT_EQ(m_host.Of(eventidPickFigure), std::vector<std::string>{"11 I4:" + std::to_string(line) + " I4:5"});

    // The delete methods do not insist on the kind in their name: DeletePolygon removes the line,
    // DeletePolyline the polygon and DeleteFigure the circle.
    EXPECT_EQ(ById(dispidDeletePolygon, line), 1) << "DeletePolygon takes a polyline";
    EXPECT_EQ(ById(dispidDeletePolyline, polygon), 1);
    EXPECT_EQ(ById(dispidDeleteFigure, circle), 1);
    // The line went three calls earlier, so its handle is stale here: a second deletion gives 0,
    // its tag reads 0 instead of 5, and it cannot be enabled.
    EXPECT_EQ(ById(dispidDeleteFigure, line), 0);
    EXPECT_EQ(ById(dispidGetFigureData, line), 0);
    EXPECT_EQ(ById(dispidSetFigureEnable, line, 1), 0);
    // The rectangle still exists, though disabled, so this 0 comes from its being a figure and not
    // from a stale handle.
    EXPECT_EQ(ById(dispidDeleteText, rect), 0) << "a figure is no text";
}

TEST_F(Vstrnct2MapMethodsTest, ConversionsComeBackAndMeasuresAnswer)
{
    LONG x = 0;
    LONG y = 0;
    // The position goes to window coordinates, then to metres, and from metres back to both. Each
    // result feeds a later call, so the first conversions are asserted.
    ASSERT_TRUE(Call<LONG>(m_control, dispidGetLogPoint, VT_BOOL, VTS_I4 VTS_I4 VTS_PI4 VTS_PI4, m_latitude,
                           m_longitude, &x, &y));
    EXPECT_EQ(x, kCentre.x());
    EXPECT_EQ(y, kCentre.y());
    double metreX = 0.0;
    double metreY = 0.0;
    ASSERT_TRUE(Call<LONG>(m_control, dispidLatLongToMeter, VT_BOOL, VTS_I4 VTS_I4 VTS_PR8 VTS_PR8, m_latitude,
                           m_longitude, &metreX, &metreY));
    LONG latitude = 0;
    LONG longitude = 0;
    ASSERT_TRUE(Call<LONG>(m_control, dispidMeterToLatLong, VT_BOOL, VTS_R8 VTS_R8 VTS_PI4 VTS_PI4, metreX, metreY,
                           &latitude, &longitude));
    // One unit of rounding is allowed, 1/3600000 of a degree, which is about 3 cm on the ground.
    EXPECT_NEAR(latitude, m_latitude, 1);
    EXPECT_NEAR(longitude, m_longitude, 1);
    ASSERT_TRUE(Call<LONG>(m_control, dispidMeterToLog, VT_BOOL, VTS_R8 VTS_R8 VTS_PI4 VTS_PI4, metreX, metreY, &x, &y));
    EXPECT_EQ(x, kCentre.x());
    double backX = 0.0;
    double backY = 0.0;
    ASSERT_TRUE(Call<LONG>(m_control, dispidLogToMeter, VT_BOOL, VTS_I4 VTS_I4 VTS_PR8 VTS_PR8, x, y, &backX, &backY));
    // Window coordinates are whole numbers, so a position that passes through them can come back
    // shifted by up to a pixel.
    EXPECT_NEAR(backX, metreX, 20.0) << "a pixel's width";
    EXPECT_TRUE(Call<LONG>(m_control, dispidIncludeMeterPoint, VT_BOOL, VTS_R8 VTS_R8, metreX, metreY));
    // 1e8 metres is more than twice the earth's circumference, so the point lies outside whatever
    // scale the window shows.
    EXPECT_FALSE(Call<LONG>(m_control, dispidIncludeMeterPoint, VT_BOOL, VTS_R8 VTS_R8, metreX + 1e8, metreY));

    const LONG degree = 3600000;
    const double north = Call<double>(m_control, dispidGetDistance, VT_R8, VTS_I4 VTS_I4 VTS_I4 VTS_I4, m_latitude,
                                      m_longitude, m_latitude + degree / 100, m_longitude);
    // The length of an arc, radius times angle: 6370300 times the radians in one degree is about
    // 111183 metres, and a hundredth of that about 1111.8.
    EXPECT_NEAR(north, 6370300.0 * 0.0174532925 / 100, 5.0);
    // The second point has the same latitude and a greater longitude, so it lies due east, which
    // the method gives as 90 degrees.
    EXPECT_NEAR(Call<double>(m_control, dispidGetAngle, VT_R8, VTS_I4 VTS_I4 VTS_I4 VTS_I4, m_latitude, m_longitude,
                             m_latitude, m_longitude + degree / 100),
                90.0, 0.1);
    CArrays arrays;
    // A right-angled triangle given anticlockwise: the corner, the point east of it, the point
    // north of it. Just the sign is checked, so the area has to come out positive for this order.
    EXPECT_GT(Call<double>(m_control, dispidGetArea, VT_R8, VTS_VARIANT VTS_VARIANT VTS_I2,
                           arrays.Longs({m_latitude, m_latitude, m_latitude + degree / 100}),
                           arrays.Longs({m_longitude, m_longitude + degree / 100, m_longitude}), SHORT{3}),
              0.0);
    // Arrays of one element with a count of 3 must be turned down with 0.0.
    EXPECT_EQ(Call<double>(m_control, dispidGetArea, VT_R8, VTS_VARIANT VTS_VARIANT VTS_I2, arrays.Longs({m_latitude}),
                           arrays.Longs({m_longitude}), SHORT{3}),
              0.0) << "more points than the arrays hold";
    // A chain of two points is one step, so it must match what GetDistance gave for the same pair.
    EXPECT_NEAR(Call<double>(m_control, dispidPointsDistance, VT_R8, VTS_VARIANT VTS_VARIANT VTS_I2,
                             arrays.Longs({m_latitude, m_latitude + degree / 100}),
                             arrays.Longs({m_longitude, m_longitude}), SHORT{2}),
                north, 1.0);
}

// A chain that gives a position twice in a row measures as the chain
// without the repeat: the step of no length adds nothing.
TEST_F(Vstrnct2MapMethodsTest, AChainWithAPositionRepeatedMeasuresItsSteps)
{
    const LONG step = 3600000 / 100;
    // Each position is a pair of latitude and longitude. B lies 0.01 degrees north of A, and C the
    // same angle east of B.
    const LONG a[2] = {m_latitude, m_longitude};
    const LONG b[2] = {m_latitude + step, m_longitude};
    const LONG c[2] = {m_latitude + step, m_longitude + step};
    const auto distance = [&](const LONG* from, const LONG* to) {
        return Call<double>(m_control, dispidGetDistance, VT_R8, VTS_I4 VTS_I4 VTS_I4 VTS_I4, from[0], from[1], to[0],
                            to[1]);
    };
    // The expected length is built from GetDistance, so the test holds the two methods to each
    // other and not to a fixed figure.
    const double abc = distance(a, b) + distance(b, c);
    // Without a real length here, chains that all measured 0 would pass. A to B alone is about
    // 1112 metres.
    ASSERT_GT(abc, 2000.0);
    // The repeat stands in the middle, at the end and at the start, since a loop over the steps
    // meets a step of no length differently in each place.
    const struct {
        const char* what;
        std::vector<const LONG*> chain;
    } kChains[] = {
        {"A-B-C", {a, b, c}},
        {"A-B-B-C", {a, b, b, c}},
        {"A-B-C-C", {a, b, c, c}},
        {"A-A-B-C", {a, a, b, c}},
    };
    for (const auto& chain : kChains) {
        CArrays arrays;
        std::vector<LONG> latitudes, longitudes;
        for (const LONG* position : chain.chain) {
            latitudes.push_back(position[0]);
            longitudes.push_back(position[1]);
        }
        // The tolerance is tight because the steps are the same ones. A result that is not a
        // number fails as well, as EXPECT_NEAR accepts no such difference.
        EXPECT_NEAR(Call<double>(m_control, dispidPointsDistance, VT_R8, VTS_VARIANT VTS_VARIANT VTS_I2,
                                 arrays.Longs(latitudes), arrays.Longs(longitudes),
                                 static_cast<SHORT>(chain.chain.size())),
                    abc, 1e-6)
            << chain.what;
    }
}

TEST_F(Vstrnct2MapMethodsTest, CDInformationFromTheVolumeLabelsOfTheDriveTable)
{
    std::string reg = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\Drives]\r\n";
    const struct {
        char letter;
        const char* kind;
        const char* label;  // null: none
    } kDrives[] = {
        {'Q', "cdrom", "VISTRANO"}, {'R', "cdrom", "Vistrano20"}, {'S', "cdrom", "vs20_30_x"},
        {'T', "cdrom", "vs20_30"},  {'U', "cdrom", "vsvs_1_2"},   {'V', "fixed", "vistrano"},
        {'W', "cdrom", nullptr},
    };
    for (const auto& drive : kDrives) {
        // Drive Q, for example, becomes the value "Q:" with the data "cdrom|/nowhere", and its
        // label a second value, "Q:label" with "VISTRANO". A drive without a label, such as W,
        // gets the first value alone.
        reg += std::string("\"") + drive.letter + ":\"=\"" + drive.kind + "|/nowhere\"\r\n";
        if (drive.label)
            reg += std::string("\"") + drive.letter + ":label\"=\"" + drive.label + "\"\r\n";
    }
    std::string error;
    ASSERT_EQ(platform::registry::ImportRegFile(HKEY_LOCAL_MACHINE, reg, error), ERROR_SUCCESS) << error;

    // The drive may be given as a letter, with a colon or in lower case. The result tells whether
    // the drive is a CD-ROM, not whether its label was understood: T, U and W answer 1 with empty
    // texts, while V is a fixed disk and X is not in the table, so both answer 0.
    const struct {
        const char* drive;
        LONG result;
        const char* version;
        const char* area;
    } kCases[] = {
        {"Q", 1, "VS97", "KIV10"},  {"R:", 1, "VS97", "KIV200"}, {"s", 1, "VS30", "KIV200"},
        {"T", 1, "", ""},           {"U", 1, "", ""},            {"V", 0, "", ""},
        {"W", 1, "", ""},           {"X", 0, "", ""},
    };
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.drive);
        VARIANT version;
        VariantInit(&version);
        VARIANT area;
        VariantInit(&area);
        // The version goes in holding a string and the area goes in empty. Both must come back as
        // strings, and "old" must be gone even when the drive is refused.
        version.vt = VT_BSTR;
        version.bstrVal = platform::com::BstrFromCString("old");
        EXPECT_EQ(Call<LONG>(m_control, dispidGetCDInfo, VT_BOOL, VTS_BSTR VTS_PVARIANT VTS_PVARIANT, test.drive,
                             &version, &area),
                  test.result);
        // The type is asserted first because bstrVal shares its storage with the variant's other
        // members and means nothing under another type.
        ASSERT_EQ(version.vt, VT_BSTR);
        ASSERT_EQ(area.vt, VT_BSTR);
        EXPECT_EQ(platform::com::CStringFromBstr(version.bstrVal), CString(test.version));
        EXPECT_EQ(platform::com::CStringFromBstr(area.bstrVal), CString(test.area));
        // The strings handed back belong to the caller, so they are freed in each round.
        VariantClear(&version);
        VariantClear(&area);
    }
}

TEST_F(Vstrnct2MapMethodsTest, TheMapImageInAHostsContextIsTheWindowsPicture)
{
    // A deep copy, so that a later repaint of the window cannot change the picture compared with.
    const QImage window = m_map.GetBackingImage()->copy();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    // A fill colour the map is not expected to show, so that pixels the method leaves unpainted
    // stand out in the comparison.
    image.fill(0xFF123456);
    {
        // The context lives in a block of its own, so that drawing on the image has ended before
        // its pixels are read.
        CDC dc(&image);
        EXPECT_EQ(Call<LONG>(m_control, dispidGetMapImage, VT_BOOL, VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4,
                             static_cast<LONG>(dc.GetSafeHdc()), 0L, 0L, static_cast<LONG>(kWidth),
                             static_cast<LONG>(kHeight), 0L, 0L),
                  1);
    }
    // Steps of 17 and 19 sample the whole picture without testing each pixel: 28 rows of 34
    // points, 952 in all. The count checked below keeps the loops from passing with hardly
    // anything compared.
    int compared = 0;
    for (int y = 5; y < kHeight; y += 17)
        for (int x = 5; x < kWidth; x += 19) {
            EXPECT_EQ(image.pixel(x, y), window.pixel(x, y)) << x << "," << y;
            ++compared;
        }
    EXPECT_GT(compared, 500);
    EXPECT_EQ(Call<LONG>(m_control, dispidGetMapImage, VT_BOOL, VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4,
                         0x7FFF1234L, 0L, 0L, 10L, 10L, 0L, 0L),
              0)
        << "a handle that names no context";
}

// Both pictures clip to their target while drawing and give the host's
// context back unclipped, so that what the host draws next is not cut.
TEST_F(Vstrnct2MapMethodsTest, TheMapImageLeavesTheHostsContextUnclipped)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    CDC dc(&image);
    const LONG hDC = static_cast<LONG>(dc.GetSafeHdc());
    // The clip box of an unclipped context is the whole image. If GetMapImage left its clip
    // behind, the box would be the target instead, from (10, 10) to (74, 58).
    const auto unclipped = [&dc] {
        CRect box;
        dc.GetClipBox(&box);
        return box == CRect(0, 0, kWidth, kHeight);
    };
    EXPECT_EQ(Call<LONG>(m_control, dispidGetMapImage, VT_BOOL, VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, hDC,
                         10L, 10L, 64L, 48L, 0L, 0L),
              1);
    EXPECT_TRUE(unclipped()) << "GetMapImage";
    EXPECT_NE(Call<LONG>(m_control, dispidGetMapImageWithLatLong, VT_I4,
                         VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, hDC, 10L, 10L, 64L, 48L, m_latitude,
                         m_longitude, 150000L),
              0);
    EXPECT_TRUE(unclipped()) << "GetMapImageWithLatLong";
}

TEST_F(Vstrnct2MapMethodsTest, TheClipboardHoldsTheMapOrTheFailureIsShown)
{
    // Must exist before the calls that may fail, so that the failure's message is recorded as text
    // for the check at the end.
    const wintest::MessageBoxRecorder shown;
    ASSERT_EQ(Call<LONG>(m_control, dispidCopyRectToClipboard, VT_BOOL, VTS_I4 VTS_I4 VTS_I4 VTS_I4, 10L, 20L, 400L,
                         300L),
              1);
    const QImage window = m_map.GetBackingImage()->copy();
    // The clipboard stays open from here until CloseClipboard, both for reading the copy and to
    // make the later CopyToClipboard fail.
    ASSERT_TRUE(OpenClipboard(0));
    const HANDLE dib = GetClipboardData(CF_DIB);
    ASSERT_NE(dib, HANDLE{0});
    // The memory belongs to the clipboard: the test locks and unlocks it but must not free it, and
    // reads it before closing.
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(dib));
    BITMAPINFOHEADER header;
    std::memcpy(&header, bytes, sizeof header);
    EXPECT_EQ(header.biWidth, 400);
    EXPECT_EQ(header.biHeight, 300);
    // Asserted because the offsets below take three bytes for a pixel and no colour table after
    // the header.
    ASSERT_EQ(header.biBitCount, 24);
    // Rows of a DIB are padded to a multiple of four bytes. 1200 already is one, so no padding is
    // added; a width of 401 would need 1204 instead of 1203.
    const size_t stride = 400 * 3;
    // The caption is drawn into the copy's lower right corner; above it the
    // copy is the window.
    for (int y = 0; y < 250; y += 11)
        for (int x = 0; x < 400; x += 13) {
            // The rows are stored from the bottom up, so the copy's top row is row 299. The point
            // (13, 11) is in row 288, at 288 * 1200 + 39 = 345639 bytes after the header.
            const BYTE* pixel = bytes + header.biSize + static_cast<size_t>(299 - y) * stride + static_cast<size_t>(x) * 3;
            // The bytes of a pixel come as blue, green, red. The copy began at (10, 20) in the
            // window, hence the offset on the window's side.
            EXPECT_EQ(qRgb(pixel[2], pixel[1], pixel[0]), window.pixel(10 + x, 20 + y)) << x << "," << y;
        }
    GlobalUnlock(dib);

    EXPECT_EQ(Call<LONG>(m_control, dispidCopyToClipboard, VT_BOOL), 0) << "held open by the test";
    CloseClipboard();
    // Exactly one message, from the refused copy; the successful one before it showed none.
    EXPECT_EQ(shown.Texts(), std::vector<std::string>{"クリップボードのオープンに失敗しました。"});
}

// The rest of the table once each, with a normal, an edge or a refused
// argument.
TEST_F(Vstrnct2MapMethodsTest, TheOtherMethodsAnswer)
{
    CArrays arrays;
    // Arrays for the results, each with room for the two points asked for. The zeros show later
    // whether xs was written.
    VARIANT xs = arrays.Longs({0, 0});
    VARIANT ys = arrays.Longs({0, 0});
    VARIANT latitudes = arrays.Longs({0, 0});
    VARIANT longitudes = arrays.Longs({0, 0});
    LONG a = 0;
    LONG b = 0;
    double metres[2] = {0.0, 0.0};
    const VARIANT leftOut = LeftOut();
    const LONG degree = 3600000;
    // As large as the 64 by 48 picture that the GetMapImageWithLatLong entry asks for.
    QImage image(64, 48, QImage::Format_RGB32);
    CDC dc(&image);
    const LONG hDC = static_cast<LONG>(dc.GetSafeHdc());
    // Here the calls are kept as functions and run one by one in the loop below, each on the map
    // as the one before left it. MoveTo comes first to centre the map for the conversions;
    // MoveToWithPos, which shifts the centre, and the magnification come after them.
    const struct {
        const char* what;
        std::function<LONG()> call;
        LONG expected;
    } kCases[] = {
        {"101 MoveTo the centre", [&] { return Call<LONG>(m_control, dispidMoveTo, VT_BOOL, VTS_I4 VTS_I4 VTS_I4 VTS_I4,
                                                          m_latitude, m_longitude, 4L, 0L); }, 1},
        {"101 MoveTo a scale no layer has", [&] { return Call<LONG>(m_control, dispidMoveTo, VT_BOOL,
                                                                    VTS_I4 VTS_I4 VTS_I4 VTS_I4, m_latitude,
                                                                    m_longitude, 4L, 1234L); }, 0},
        {"104 GetMouseLatLong", [&] { return Call<LONG>(m_control, dispidGetMouseLatLong, VT_BOOL, VTS_PI4 VTS_PI4,
                                                        &a, &b); }, 1},
        {"107 GetMousePoint at (0, 0), inside", [&] { return Call<LONG>(m_control, dispidGetMousePoint, VT_BOOL,
                                                                        VTS_PI4 VTS_PI4, &a, &b); }, 1},
        {"125 GetMouseMeter", [&] { return Call<LONG>(m_control, dispidGetMouseMeter, VT_BOOL, VTS_PR8 VTS_PR8,
                                                      &metres[0], &metres[1]); }, 1},
        {"110 GetLogPointArray", [&] { return Call<LONG>(m_control, dispidGetLogPointArray, VT_I4,
                                                         VTS_VARIANT VTS_VARIANT VTS_I2 VTS_PVARIANT VTS_PVARIANT,
                                                         arrays.Longs({m_latitude, m_latitude}),
                                                         arrays.Longs({m_longitude, m_longitude}), SHORT{2}, &xs,
                                                         &ys); }, 2},
        {"110 GetLogPointArray, too many points", [&] { return Call<LONG>(m_control, dispidGetLogPointArray, VT_I4,
                                                         VTS_VARIANT VTS_VARIANT VTS_I2 VTS_PVARIANT VTS_PVARIANT,
                                                         arrays.Longs({m_latitude}), arrays.Longs({m_longitude}),
                                                         SHORT{2}, &xs, &ys); }, 0},
        {"111 GetLatLongPointArray", [&] { return Call<LONG>(m_control, dispidGetLatLongPointArray, VT_I4,
                                                             VTS_VARIANT VTS_VARIANT VTS_I2 VTS_PVARIANT VTS_PVARIANT,
                                                             arrays.Longs({320, 0}), arrays.Longs({240, 0}), SHORT{2},
                                                             &latitudes, &longitudes); }, 2},
        {"112 IsValidAreaCode", [&] { return Call<LONG>(m_control, dispidIsValidAreaCode, VT_BOOL, VTS_BSTR,
                                                        "kiv900"); }, 1},
        {"112 IsValidAreaCode, unknown", [&] { return Call<LONG>(m_control, dispidIsValidAreaCode, VT_BOOL, VTS_BSTR,
                                                                 "KIV999"); }, 0},
        {"122 AddTextEx displaced", [&] { return Call<LONG>(m_control, dispidAddTextEx, VT_I4,
                                                            VTS_I4 VTS_I4 VTS_BSTR VTS_I2 VTS_BOOL VTS_I4 VTS_I4
                                                                VTS_VARIANT VTS_VARIANT,
                                                            m_latitude, m_longitude, "left", SHORT{0}, 1L,
                                                            m_latitude + degree / 100, m_longitude, leftOut,
                                                            leftOut) != 0; }, 1},
        {"128 GetMapImageWithLatLong", [&] { return Call<LONG>(m_control, dispidGetMapImageWithLatLong, VT_I4,
                                                               VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4,
                                                               hDC, 0L, 0L, 64L, 48L, m_latitude, m_longitude,
                                                               150000L) != 0; }, 1},
        {"128 GetMapImageWithLatLong, no context", [&] { return Call<LONG>(m_control, dispidGetMapImageWithLatLong,
                                                               VT_I4, VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4,
                                                               0L, 0L, 0L, 64L, 48L, m_latitude, m_longitude,
                                                               150000L); }, 0},
        {"130 CopyRectToClipboard, empty", [&] { return Call<LONG>(m_control, dispidCopyRectToClipboard, VT_BOOL,
                                                                   VTS_I4 VTS_I4 VTS_I4 VTS_I4, 0L, 0L, 0L, 10L); }, 0},
        {"144 MoveToWithPos", [&] { return Call<LONG>(m_control, dispidMoveToWithPos, VT_BOOL,
                                                      VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, 100L, 100L,
                                                      m_latitude, m_longitude, 4L, 0L); }, 1},
        {"144 MoveToWithPos beyond a pole", [&] { return Call<LONG>(m_control, dispidMoveToWithPos, VT_BOOL,
                                                      VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, 100L, 100L,
                                                      100L * degree, m_longitude, 4L, 0L); }, 0},
        {"144 MoveToWithPos outside the window", [&] { return Call<LONG>(m_control, dispidMoveToWithPos, VT_BOOL,
                                                      VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, 1000L, 100L,
                                                      m_latitude, m_longitude, 4L, 0L); }, 0},
        {"145 ChangeBitmapMagnify 2", [&] { return Call<LONG>(m_control, dispidChangeBitmapMagnify, VT_BOOL,
                                                              VTS_R8 VTS_BOOL, 2.0, 1L); }, 1},
        {"145 ChangeBitmapMagnify 5", [&] { return Call<LONG>(m_control, dispidChangeBitmapMagnify, VT_BOOL,
                                                              VTS_R8 VTS_BOOL, 5.0, 1L); }, 0},
    };
    for (const auto& test : kCases)
        EXPECT_EQ(test.call(), test.expected) << test.what;
    // xs was filled by the first GetLogPointArray entry, while the map was still centred. The
    // entry with too many points was given the same array, so this also shows that its refusal
    // left the values alone.
    EXPECT_EQ(CArrays::Values(xs)[0], kCentre.x()) << "the place at the window's centre";
}

// After Zoom the layer block's scale is the zoomed layer's (the layer
// steps themselves: controlcore/module/mapmethods_test.cpp).
TEST_F(Vstrnct2MapMethodsTest, TheLayerBlocksScaleIsTheLayerShown)
{
    // Asserted, because without the step to another layer the comparison would say nothing about
    // the scale after a zoom.
    ASSERT_EQ(Call<LONG>(m_control, dispidZoom, VT_BOOL), 1);
    LONG zoomed = 0;
    // The expected scale is read from the control's own property, so the test does not depend on
    // which layer the zoom reaches.
    m_control.GetProperty(dispidLayerScale, VT_I4, &zoomed);
    EXPECT_EQ(Call<LONG>(m_control, dispidGetLayerBlockScale, VT_I4), zoomed);
}

} // namespace
