// User figures: the figure record against bytes spelled out from its
// layout, the bounds, the precise hit test, and drawing through the fake
// map's projection (fakemapfixture.h).

#include "fakemapfixture.h"

#include "support/archived.h"
#include "support/figurerecordbytes.h"
#include "support/imagecheck.h"

#include "app/overlays/userfigure.h"
#include "platform/core/exceptions.h"

#include <string>

namespace {

// These are Qt colours, 0xAARRGGBB, while the figures hold Windows colours with red in the lowest
// byte. A figure's 0x0000FF is therefore red in the image, and 0xEC3F13 shows up as 0xFF133FEC.
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kGreen = 0xFF00FF00;
constexpr QRgb kGrey = 0xFF808080;
constexpr QRgb kBlack = 0xFF000000;

using UserFigureTest = FakeMapTest;

// The milliseconds of arc the fake shows at a window point.
LONG LatitudeAt(int y) { return 36 * 3600000 - y * 100; }
// Window point (0, 0) is 36 N 139 E and a pixel is 100 milliseconds, so x 10 is 500401000.
// Latitude falls as y grows, because y runs down the window.
LONG LongitudeAt(int x) { return 139 * 3600000 + x * 100; }

// A record at window points of the fake, its bounds and label given.
ByteWriter Record(int kind, std::string_view name, int label, LONG south, LONG west, LONG north, LONG east,
                  std::initializer_list<CPoint> points)
{
    // Without a label its position is written as 0, 0, which is what a figure without one stores.
    FigureRecordBytes record{kind, std::string(name), label, label ? LatitudeAt(40) : 0, label ? LongitudeAt(60) : 0,
                             south, west, north, east, {}};
    // Points are stored in degrees, the bounds in whole milliseconds. The division has to give the
    // very doubles that At gives, since the tests compare whole records byte by byte.
    for (const CPoint point : points)
        record.points.emplace_back(LatitudeAt(point.y) / 3600000.0, LongitudeAt(point.x) / 3600000.0);
    ByteWriter bytes;
    return WriteFigureRecord(bytes, record);
}

// The bytes are taken by value because the memory file works on the caller's buffer and needs it
// writable. Buffer, file and archive are made in this order, so that each outlives the one that
// uses it.
void Load(CObject& object, std::vector<std::uint8_t> bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    object.Serialize(ar);
}

TEST_F(UserFigureTest, ANewLineStoresTheDefaultRecord)
{
    CUserFigure figure;
    figure.AddPoint(At(10, 20));
    figure.AddPoint(At(30, 5));
    // The bounds are expected as south, west, north, east. The point at y 20 is the lower one on
    // the window and gives the south, the one at y 5 the north.
    const ByteWriter expected =
        Record(1, "", 0, LatitudeAt(20), LongitudeAt(10), LatitudeAt(5), LongitudeAt(30), {{10, 20}, {30, 5}});
    EXPECT_EQ(Archived(figure), expected.bytes());
    EXPECT_EQ(figure.m_bFrame, 0);
    EXPECT_EQ(figure.m_bVertex, 1);
}

// Records read back field for field, and write the same bytes again.
TEST_F(UserFigureTest, RecordsReadAndWriteTheSameBytes)
{
    // An archived string has its length in one byte up to 254; from 255 on a marker byte and a
    // 16-bit length are used. The name of 255 bytes is the first to need the longer form.
    const std::string longName(300, 'x');
    const std::string name255(255, 'y');
    struct Case {
        const char* what;
        int kind;
        std::string name;
        int label;
    };
    const Case cases[] = {
        {"area with label", 2, "\x8c\xf6\x89\x80", 1},  // "公園"
        {"name of 255 bytes", 1, name255, 0},
        {"name of 300 bytes", 1, longName, 0},
    };
    for (const Case& c : cases) {
        // The bounds given are exactly those of the three points, so the bytes must match whether
        // loading keeps them or works them out again.
        const ByteWriter bytes = Record(c.kind, c.name, c.label, LatitudeAt(60), LongitudeAt(10), LatitudeAt(10),
                                        LongitudeAt(50), {{10, 10}, {50, 10}, {30, 60}});
        CUserFigure figure;
        Load(figure, bytes.bytes());
        EXPECT_EQ(figure.m_nKind, c.kind) << c.what;
        EXPECT_EQ(std::string(figure.m_strName.GetString()), c.name) << c.what;
        EXPECT_EQ(figure.m_bLabel, c.label) << c.what;
        EXPECT_EQ(figure.GetPointCount(), 3) << c.what;
        EXPECT_EQ(Archived(figure), bytes.bytes()) << c.what;
    }
}

TEST_F(UserFigureTest, AScriptFigureAppendsItsArrowFields)
{
    ByteWriter bytes = Record(1, "r", 0, LatitudeAt(9), LongitudeAt(1), LatitudeAt(9), LongitudeAt(1), {{1, 9}});
    // The arrow fields follow the plain record as two 32-bit numbers. 0 and 2 differ from the
    // defaults 1 and 0 checked below, so values that were not read would show.
    bytes.i32(0).i32(2);
    CScriptFigure figure;
    Load(figure, bytes.bytes());
    EXPECT_EQ(figure.m_bArrow, 0);
    EXPECT_EQ(figure.m_nArrowMode, 2);
    EXPECT_EQ(Archived(figure), bytes.bytes());

    CScriptFigure fresh;
    ByteWriter defaults = Record(1, "", 0, 0, 0, 0, 0, {});
    defaults.i32(1).i32(0);
    EXPECT_EQ(Archived(fresh), defaults.bytes());
}

TEST_F(UserFigureTest, AnEmptyRecordKeepsItsBoundsAndPointsBeyond999AreDropped)
{
    // The bounds are four unlike numbers that belong to no point. With no points to work them out
    // from, loading must keep them, each in its own field.
    const ByteWriter empty = Record(2, "", 0, 11, 22, 33, 44, {});
    CUserFigure none;
    Load(none, empty.bytes());
    EXPECT_EQ(none.GetPointCount(), 0);
    EXPECT_EQ(CRect(none.m_nWest, none.m_nSouth, none.m_nEast, none.m_nNorth), CRect(22, 11, 44, 33));

    // 1,000 points, and a marker after them that must still be where the
    // reading ends.
    FigureRecordBytes thousand{1, "", 0, 0, 0, LatitudeAt(0), LongitudeAt(0), LatitudeAt(0), LongitudeAt(0), {}};
    // x runs from 0 to 399 and starts over, so the easternmost point is among those kept. The
    // thousandth, at x 199, is dropped without any effect on the bounds.
    for (int i = 0; i < 1000; ++i)
        thousand.points.emplace_back(At(i % 400, 0).latitude, At(i % 400, 0).longitude);
    ByteWriter full;
    WriteFigureRecord(full, thousand).i32(0x55AA);
    CUserFigure figure;
    // The archive is opened here and not through Load, because the test goes on reading from it
    // after the figure. The dropped point must still be read from the stream, or the marker would
    // come out wrong.
    std::vector<std::uint8_t> bytes = full.bytes();
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    figure.Serialize(ar);
    LONG marker = 0;
    ar >> marker;
    EXPECT_EQ(figure.GetPointCount(), 999);
    EXPECT_EQ(marker, 0x55AA);
    // The record gave x 0 as its eastern bound, so loading must have widened the bounds over the
    // points.
    EXPECT_EQ(figure.m_nEast, LongitudeAt(399));
}

TEST_F(UserFigureTest, AShortRecordThrowsTheArchiveException)
{
    const ByteWriter bytes = Record(1, "ab", 1, 1, 2, 3, 4, {{1, 1}, {2, 2}});
    const std::vector<std::uint8_t> whole = bytes.bytes();
    // Inside the name, inside the style, at the count, inside a point.
    for (size_t size : {size_t(9), size_t(20), size_t(74), size_t(whole.size() - 1)}) {
        CUserFigure figure;
        EXPECT_THROW(Load(figure, std::vector<std::uint8_t>(whole.begin(), whole.begin() + size)),
                     CArchiveException)
            << size;
    }
}

// The bounds in milliseconds of arc; a point on the equator or on meridian
// 0 is an ordinary point, and longitudes west of -30 count east of 180.
// Negative values are truncated after adding a half, toward zero.
TEST_F(UserFigureTest, BoundsWidenOverEveryPoint)
{
    struct Case {
        const char* what;
        CLatLong first, second;
        LONG south, west, north, east;
    };
    // For the third row, -40 becomes 320 degrees, 1152000000, and so the eastern bound, while -20
    // stays negative and is the western one. -72000000 plus a half is -71999999.5, which truncates
    // to -71999999.
    const Case cases[] = {
        {"equator", {0.0, 10.0}, {1.0, 11.0}, 0, 36000000, 3600000, 39600000},
        {"meridian 0", {10.0, 0.0}, {11.0, 1.0}, 36000000, 0, 39600000, 3600000},
        {"west of -30", {1.0, -40.0}, {2.0, -20.0}, 3600000, -71999999, 7200000, 1152000000},
        {"south", {-1.0, 10.0}, {-2.0, 10.0}, -7199999, 36000000, -3599999, 36000000},
    };
    for (const Case& c : cases) {
        CUserFigure figure;
        figure.AddPoint(c.first);
        figure.AddPoint(c.second);
        EXPECT_EQ(figure.m_nSouth, c.south) << c.what;
        EXPECT_EQ(figure.m_nWest, c.west) << c.what;
        EXPECT_EQ(figure.m_nNorth, c.north) << c.what;
        EXPECT_EQ(figure.m_nEast, c.east) << c.what;
    }
}

TEST_F(UserFigureTest, RemovingAndRecalculatingMakeTheBoundsAgain)
{
    CUserFigure figure;
    // An empty figure accepts both calls and answers 0. RemoveLastPoint returns the number of
    // points left, as the 1 and 0 further down show.
    EXPECT_EQ(figure.RemoveLastPoint(), 0);
    EXPECT_EQ(figure.Recalc(), 0);
    figure.AddPoint(CLatLong(1.0, 10.0));
    figure.AddPoint(CLatLong(2.0, 12.0));
    EXPECT_EQ(figure.RemoveLastPoint(), 1);
    EXPECT_EQ(CRect(figure.m_nWest, figure.m_nSouth, figure.m_nEast, figure.m_nNorth),
              CRect(36000000, 3600000, 36000000, 3600000));
    EXPECT_EQ(figure.RemoveLastPoint(), 0);
    EXPECT_EQ(figure.GetPointCount(), 0);

    // AddPoint returns the index of the new point, 0 to 998, until the figure is full. The next
    // call returns 999 and keeps nothing: a point at latitude 5 would have moved the northern
    // bound. A caller must not use that 999 as an index.
    for (int i = 0; i < 999; ++i)
        ASSERT_EQ(figure.AddPoint(CLatLong(1.0, 10.0 + i / 1000.0)), i);
    EXPECT_EQ(figure.AddPoint(CLatLong(5.0, 50.0)), 999);
    EXPECT_EQ(figure.m_nNorth, 3600000);
}

TEST_F(UserFigureTest, TheCopyTakesStyleNameAndPointsAndItsOwnBounds)
{
    CUserFigure source;
    source.m_nKind = CUserFigure::kArea;
    source.m_strName = "park";
    source.m_crFill = 0x00FF00;
    source.m_bFrame = 1;
    source.m_crHighlight = 0x123456;
    source.AddPoint(At(10, 10));
    source.AddPoint(At(20, 30));
    source.m_nNorth = 1;  // as a damaged record may bring
    // The copy constructor takes the highlight colour along but works the bounds out from the
    // points, so the false northern bound set above does not get across.
    CUserFigure copy(source);
    EXPECT_EQ(copy.m_nKind, CUserFigure::kArea);
    EXPECT_EQ(copy.m_strName, CString("park"));
    EXPECT_EQ(copy.m_crFill, 0x00FF00u);
    EXPECT_EQ(copy.m_bFrame, 1);
    EXPECT_EQ(copy.m_crHighlight, 0x123456u);
    EXPECT_EQ(copy.GetPointCount(), 2);
    EXPECT_EQ(copy.m_nNorth, LatitudeAt(10));

    CUserFigure target;
    target.AddPoint(At(300, 200));
    // Assign replaces the points but, unlike the copy constructor, leaves the target's highlight
    // colour as it was.
    target.Assign(source);
    EXPECT_EQ(target.GetPointCount(), 2);
    EXPECT_EQ(target.m_crHighlight, 0x0000FFu);
    // Assign only widens: the old point's bounds stay until Recalc.
    EXPECT_EQ(target.m_nEast, LongitudeAt(300));
    target.Recalc();
    EXPECT_EQ(target.m_nEast, LongitudeAt(20));
}

TEST_F(UserFigureTest, HitTestExactMeasuresAcrossSegmentsAndInsideAreas)
{
    struct Case {
        const char* what;
        int kind;
        std::vector<CPoint> points;
        CPoint at;
        int tolerance;
        BOOL hit;
    };
    const std::vector<CPoint> corner = {{100, 100}, {200, 100}, {200, 200}};
    // A hit needs a distance below the tolerance: 4 hits at tolerance 5, 5 does not. For
    // coinciding points the plain distance counts, 2.8 for (52, 52) and 5.7 for (54, 54). An area
    // asks whether the point is inside and ignores the tolerance: (120, 150) is about 21 pixels
    // from the slanting side and misses even with 50.
    const Case cases[] = {
        {"near a level segment", 1, corner, {150, 104}, 5, TRUE},
        {"at the tolerance", 1, corner, {150, 105}, 5, FALSE},
        {"near an upright segment", 1, corner, {196, 150}, 5, TRUE},
        {"past the segment's end", 1, corner, {206, 100}, 5, FALSE},
        {"one point", 1, {{100, 100}}, {100, 100}, 5, FALSE},
        {"coinciding points, near", 1, {{50, 50}, {50, 50}}, {52, 52}, 5, TRUE},
        {"coinciding points, far", 1, {{50, 50}, {50, 50}}, {54, 54}, 5, FALSE},
        {"off the window", 1, {{500, 100}, {600, 100}}, {550, 100}, 5, FALSE},
        {"inside an area", 2, corner, {180, 120}, 0, TRUE},
        {"beside an area", 2, corner, {120, 150}, 50, FALSE},
        {"another kind", 3, corner, {150, 100}, 5, FALSE},
    };
    for (const Case& c : cases) {
        CUserFigure figure;
        figure.m_nKind = c.kind;
        for (const CPoint point : c.points)
            figure.AddPoint(At(point.x, point.y));
        EXPECT_EQ(figure.HitTestExact(c.at, 0, &m_map, c.tolerance), c.hit) << c.what;
    }
}

TEST_F(UserFigureTest, InvalidateTakesTheWindowBoundsUngrown)
{
    CUserFigure figure;
    figure.AddPoint(At(100, 50));
    figure.AddPoint(At(150, 80));
    // The map's pending update area is emptied first, so what is read back comes from the figure
    // alone.
    m_map.ValidateRect(nullptr);
    figure.Invalidate(&m_map, &m_map);
    CRect update;
    ASSERT_TRUE(m_map.GetUpdateRect(&update, FALSE));
    EXPECT_EQ(update, CRect(100, 50, 150, 80));
    // The tracker takes over the same rectangle that was invalidated.
    EXPECT_EQ(figure.m_tracker.m_rect, update);
}

// Lines: the pen, the highlight, visibility and the old platform's rule
// that dashes are drawn only by a pen 1 pixel wide.
TEST_F(UserFigureTest, ALineIsDrawnOnlyWhileVisibleIsOne)
{
    enum Drawn { kNothing, kDashes, kWhole };
    struct Case {
        const char* what;
        int visible;
        int highlighted;
        int penStyle;
        int width;
        QRgb colour;
        Drawn drawn;
    };
    // The highlighted row has a dashed blue pen underneath and must still come out as an unbroken
    // red line.
    const Case cases[] = {
        {"plain", 1, 0, PS_SOLID, 2, kBlue, kWhole},
        {"highlighted", 1, 1, PS_DASH, 2, kRed, kWhole},
        {"hidden", 0, 0, PS_SOLID, 2, kBlue, kNothing},
        {"visible 2", 2, 0, PS_SOLID, 2, kBlue, kNothing},
        {"dashed, 1 pixel", 1, 0, PS_DASH, 1, kBlue, kDashes},
        {"dashed, 3 pixels", 1, 0, PS_DASH, 3, kBlue, kWhole},
    };
    for (const Case& c : cases) {
        m_image.fill(kWhite);
        CUserFigure figure;
        figure.m_bVisible = c.visible;
        figure.SetHighlighted(c.highlighted);
        figure.m_nPenStyle = c.penStyle;
        figure.m_nLineWidth = c.width;
        figure.AddPoint(At(50, 100));
        figure.AddPoint(At(350, 100));
        figure.Draw(&m_dc, &m_map);
        int drawn = 0;
        // The 280 pixels counted leave out 10 at each end, where the vertex markers are drawn. All
        // of them in colour means a whole line, some of them dashes.
        for (int x = 60; x < 340; ++x)
            drawn += m_image.pixel(x, 100) == c.colour;
        const Drawn seen = drawn == 0 ? kNothing : drawn < 280 ? kDashes : kWhole;
        EXPECT_EQ(seen, c.drawn) << c.what << SavedAs(m_image, "figure-line");
    }
}

// An area is drawn closed when its last point lies within 10 pixels of its
// first; the drawing leaves the points as they are (at a wide scale every
// point is that near). The user's click there closes it for good.
TEST_F(UserFigureTest, AnAreaSnapsShutWithinTenPixels)
{
    // The distance is taken for x and y apart: the point 9 right and 9 down of the first is 12.7
    // pixels away in a straight line and still snaps, while 10 and 10 does not.
    for (const int offset : {9, 10}) {
        m_image.fill(kWhite);
        CUserFigure figure;
        figure.m_nKind = CUserFigure::kArea;
        figure.m_nHatchStyle = HS_CROSS;
        figure.AddPoint(At(100, 100));
        figure.AddPoint(At(300, 100));
        figure.AddPoint(At(300, 250));
        figure.AddPoint(At(100 + offset, 100 + offset));
        // A copy of the points from before the drawing, to show that Draw closes the shape in the
        // picture and not in the figure.
        const std::vector<CLatLong> placed = figure.GetPoints();
        figure.Draw(&m_dc, &m_map);
        const bool closed = offset == 9;
        ASSERT_EQ(figure.GetPoints().size(), placed.size());
        for (size_t i = 0; i < placed.size(); ++i) {
            EXPECT_EQ(figure.GetPoints()[i].latitude, placed[i].latitude) << offset << " " << i;
            EXPECT_EQ(figure.GetPoints()[i].longitude, placed[i].longitude) << offset << " " << i;
        }
        // The closing edge near the first point, and the hatch inside.
        EXPECT_EQ(m_image.pixel(104, 103) == kBlue, closed) << offset << SavedAs(m_image, "figure-snap");
        EXPECT_EQ(CountOf(m_image.copy(230, 110, 60, 40), kBlue) > 0, closed) << offset;

        // Called after the checks on Draw, because it changes the figure: on success the last
        // point takes exactly the position of the first.
        EXPECT_EQ(figure.SnapShut(&m_map), closed) << offset;
        CLatLong first, last;
        figure.GetPoint(0, first);
        figure.GetPoint(3, last);
        EXPECT_EQ(last.latitude == first.latitude && last.longitude == first.longitude, closed) << offset;
    }
    // A line never snaps.
    CUserFigure line;
    for (const CPoint point : {CPoint(100, 100), CPoint(300, 100), CPoint(300, 250), CPoint(105, 105)})
        line.AddPoint(At(point.x, point.y));
    EXPECT_FALSE(line.SnapShut(&m_map));
}

// Closed areas: a solid fill, a hatch over what lies beneath, a hatch on
// an opaque background, or an outline only.
TEST_F(UserFigureTest, FillAndHatchFlagsChooseTheInside)
{
    struct Case {
        int fill;
        int hatch;
        bool green, blue, white, grey;
    };
    // The canvas is grey, so grey inside means that the ground shows through. With both flags set
    // the hatch lies on white and the fill colour is not used at all.
    const Case cases[] = {
        {0, 0, false, false, false, true},
        {1, 0, true, false, false, false},
        {0, 1, false, true, false, true},
        {1, 1, false, true, true, false},
    };
    for (const Case& c : cases) {
        m_image.fill(kGrey);
        CUserFigure figure;
        figure.m_nKind = CUserFigure::kArea;
        figure.m_bFill = c.fill;
        figure.m_bHatch = c.hatch;
        figure.m_crFill = 0x00FF00;
        for (const CPoint point : {CPoint(100, 100), CPoint(300, 100), CPoint(300, 250), CPoint(100, 250),
                                   CPoint(100, 100)})
            figure.AddPoint(At(point.x, point.y));
        figure.Draw(&m_dc, &m_map);
        // The sample stays 50 pixels clear of the outline, so blue found in it can come from the
        // hatch alone.
        const QImage inside = m_image.copy(150, 150, 100, 50);
        const std::string what = std::to_string(c.fill) + std::to_string(c.hatch);
        EXPECT_EQ(CountOf(inside, kGreen) > 0, c.green) << what << SavedAs(m_image, "figure-fill");
        EXPECT_EQ(CountOf(inside, kBlue) > 0, c.blue) << what;
        EXPECT_EQ(CountOf(inside, kWhite) > 0, c.white) << what;
        EXPECT_EQ(CountOf(inside, kGrey) > 0, c.grey) << what;
    }
}

// The hatch begins at the figure's centre: moved by 3 pixels, the figure
// shows the same pattern moved by 3 pixels.
TEST_F(UserFigureTest, TheHatchMovesWithTheFigure)
{
    const auto draw = [this](int shift) {
        m_image.fill(kWhite);
        CUserFigure figure;
        figure.m_nKind = CUserFigure::kArea;
        figure.m_nHatchStyle = HS_DIAGCROSS;
        for (const CPoint point : {CPoint(100, 100), CPoint(200, 100), CPoint(200, 200), CPoint(100, 200),
                                   CPoint(100, 100)})
            figure.AddPoint(At(point.x + shift, point.y + shift));
        figure.Draw(&m_dc, &m_map);
        // The piece cut out moves along with the figure. The hatch of a Windows brush repeats
        // every 8 pixels, so a pattern fixed to the window would look different after a shift of
        // 3.
        return m_image.copy(120 + shift, 120 + shift, 60, 60);
    };
    const QImage still = draw(0);
    const QImage moved = draw(3);
    // Two pieces without any hatch would be equal too, so the first must contain some.
    EXPECT_GT(CountOf(still, kBlue), 0);
    EXPECT_EQ(still, moved) << SavedAs(m_image, "figure-hatch");
}

TEST_F(UserFigureTest, LabelFrameAndVertexMarkers)
{
    CUserFigure figure;
    figure.m_strName = "park";
    figure.m_bLabel = 1;
    figure.m_nLabelLatitude = LatitudeAt(250);
    figure.m_nLabelLongitude = LongitudeAt(300);
    figure.m_bFrame = 1;
    figure.m_nLineWidth = 4;
    figure.AddPoint(At(50, 50));
    figure.AddPoint(At(150, 100));
    figure.Draw(&m_dc, &m_map);
    // The label's frame colour 0xEC3F13 near its position.
    EXPECT_GT(CountOf(m_image.copy(280, 200, 120, 80), 0xFF133FEC), 0) << SavedAs(m_image, "figure-label");
    // The black frame round the bounds.
    EXPECT_EQ(m_image.pixel(100, 50), kBlack);
    EXPECT_EQ(m_image.pixel(150, 75), kBlack);
    // A marker of radius 4 round the first point, off the line.
    EXPECT_EQ(m_image.pixel(47, 50), kBlue);

    m_image.fill(kWhite);
    // The same figure is drawn again with markers and label off, so that the two earlier finds are
    // shown to come from these flags.
    figure.m_bVertex = 0;
    figure.m_bLabel = 0;
    figure.Draw(&m_dc, &m_map);
    EXPECT_EQ(m_image.pixel(47, 50), kWhite);
    EXPECT_EQ(CountOf(m_image.copy(280, 200, 120, 80), 0xFF133FEC), 0);
}

TEST_F(UserFigureTest, ScriptArrowheadsPointOutOfTheirEnds)
{
    struct Case {
        int mode;
        bool atEnd;
        bool atStart;
    };
    for (const Case c : {Case{0, true, false}, Case{1, false, true}, Case{2, true, true}}) {
        m_image.fill(kWhite);
        CScriptFigure figure;
        figure.m_nArrowMode = c.mode;
        // The vertex markers have the same blue and sit on the ends, where they would be taken for
        // arrowheads.
        figure.m_bVertex = 0;
        figure.AddPoint(At(100, 150));
        figure.AddPoint(At(300, 150));
        figure.Draw(&m_dc, &m_map);
        // Apex 2w beyond the tip, base 10w behind it and 2.5w to each side.
        EXPECT_EQ(m_image.pixel(302, 150) == kBlue, c.atEnd) << c.mode << SavedAs(m_image, "figure-arrow");
        // This point is 15 pixels behind the tip and 3 off the axis, where the breadth of the head
        // reaches but the line does not. The two checks for the start mirror the ones for the end.
        EXPECT_EQ(m_image.pixel(285, 153) == kBlue, c.atEnd) << c.mode;
        EXPECT_EQ(m_image.pixel(97, 150) == kBlue, c.atStart) << c.mode;
        EXPECT_EQ(m_image.pixel(115, 153) == kBlue, c.atStart) << c.mode;
    }

    m_image.fill(kWhite);
    CScriptFigure still;
    still.m_nArrowMode = 2;
    still.m_bVertex = 0;
    still.AddPoint(At(100, 150));
    // Two points in the same place give no direction to point in, so no head may appear, although
    // mode 2 asks for one at both ends.
    still.AddPoint(At(100, 150));
    still.Draw(&m_dc, &m_map);
    EXPECT_EQ(m_image.pixel(97, 150), kWhite);
}

} // namespace
