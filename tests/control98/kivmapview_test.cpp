// The map view's drawing of the sample atlas into a 1024 x 768 window that
// paints itself: the layers and pages the engine chooses, land and sea
// where they are, magnification, the pictures of "no area" and "no map",
// palettes, sheets that cannot be read, rendering into a host's context,
// overlays and the hatching of more detailed areas.
//
// With KIV_SAMPLE_WINDOWS naming a folder, the windows drawn of each layer
// are kept there as PNG files; a window whose pixels are wrong is kept in
// the temporary folder.

#include "mapviewsupport.h"

#include "control98/bookmodel.h"

#include "platform/com/safearray.h"
#include "platform/gdi/dc.h"
#include "platform/text/cp932.h"
#include "support/imagecheck.h"
#include "support/tempfolder.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace control98;
using namespace maptest;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr QRgb kWhite = 0xFFFFFFFF;

QImage Resource(UINT id)
{
    return QImage(QStringLiteral(":/vstrn98ocx/bitmaps/%1.png").arg(id)).convertToFormat(QImage::Format_RGB32);
}

// Whether the picture lies in the image with its top-left corner at (x, y),
// leaving out the rows from skipTop to skipBottom.
bool Shows(const QImage& image, const QImage& picture, int x, int y, int skipTop = -1, int skipBottom = -1)
{
    for (int row = 0; row < picture.height(); ++row) {
        if (row >= skipTop && row < skipBottom)
            continue;
        for (int column = 0; column < picture.width(); ++column)
            if (image.pixel(x + column, y + row) != picture.pixel(column, row))
                return false;
    }
    return true;
}

// Pixels of the picture's rows from first to last that the image shows
// otherwise, the picture's top-left corner at (x, y).
int CountChanged(const QImage& image, const QImage& picture, int x, int y, int first, int last)
{
    int count = 0;
    for (int row = first; row < last; ++row)
        for (int column = 0; column < picture.width(); ++column)
            count += image.pixel(x + column, y + row) != picture.pixel(column, row) ? 1 : 0;
    return count;
}

int CountNot(const QImage& image, QRgb colour, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixel(x, y) != colour ? 1 : 0;
    return count;
}

class MapViewTest : public MapViewFixture {
protected:
    MapViewTest() = default;
    explicit MapViewTest(std::unique_ptr<SampleAtlasMachine> machine) : MapViewFixture(std::move(machine)) {}

    // Keeps the window when asked to, or when its pixels were wrong.
    static void Keep(const QImage& image, const std::string& name, bool wrong)
    {
        const char* asked = std::getenv("KIV_SAMPLE_WINDOWS");
        if (!wrong && !(asked && *asked))
            return;
        const std::filesystem::path folder =
            asked && *asked ? std::filesystem::path(asked) : std::filesystem::temp_directory_path();
        std::filesystem::create_directories(folder);
        const std::filesystem::path file = folder / (name + ".png");
        image.save(QString::fromStdString(file.string()));
        if (wrong)
            ADD_FAILURE() << "the window drawn is " << file.string();
    }
};

TEST_F(MapViewTest, TheSampleAtlasAtItsLayersAndMagnifications)
{
    OpenSample();
    // The first page of the area is reported at once.
    ASSERT_EQ(m_control.m_pageChanges.size(), 1u);
    EXPECT_EQ(m_control.m_pageChanges[0][1], "");
    EXPECT_EQ(m_control.m_pageChanges[0][3], m_engine->GetCurrentPage()->m_strTitle);

    struct Case {
        LONG scale;
        double magnify;
        const Place* place;
        bool land;
        const char* page;
        const char* title;
    };
    const Case cases[] = {
        {30000, 1.0, &kPalaceGardens, true, "15", "東京都心北東部"},
        {150000, 1.0, &kPalaceGardens, true, "10", "東京湾北西部"},
        {600000, 1.0, &kMiddleOfTokyoBay, false, "8", "関東南西部"},
        {3000000, 1.0, &kMiddleOfTokyoBay, false, "5", "中部・関東"},
        {150000, 2.0, &kPalaceGardens, true, "10", "東京湾北西部"},
        {30000, 0.5, &kPalaceGardens, true, "15", "東京都心北東部"},
        {600000, 4.0, &kPalaceGardens, true, "8", "関東南西部"},
    };
    for (const Case& c : cases) {
        const std::string name = "tokyo-station-" + std::to_string(c.scale) + "-x" + std::to_string(c.magnify).substr(0, 3);
        SCOPED_TRACE(name);
        ASSERT_TRUE(m_engine->SetBitmapMagnify(c.magnify, TRUE));
        ShowAt(kTokyoStation, c.scale);
        EXPECT_EQ(CurrentScale(*m_engine), c.scale);
        ASSERT_NE(m_engine->GetCurrentPage(), nullptr);
        EXPECT_EQ(m_engine->GetCurrentPage()->m_strName, c.page);
        EXPECT_EQ(m_engine->GetCurrentPage()->m_strTitle, Text(c.title));
        EXPECT_EQ(m_control.m_pageChanges.back()[3], Text(c.title));

        const QImage image = Paint();
        const POINT pixel = PixelOf(*c.place);
        ASSERT_TRUE(image.rect().contains(pixel.x, pixel.y));
        const bool right = image.pixel(pixel.x, pixel.y) == (c.land ? Land() : Sea());
        EXPECT_TRUE(right) << c.place->name << " at " << pixel.x << "," << pixel.y;
        const POINT station = PixelOf(kTokyoStation);
        EXPECT_NEAR(station.x, kWidth / 2, 1);
        EXPECT_NEAR(station.y, kHeight / 2, 1);
        Keep(image, name, !right);
    }
}

TEST_F(MapViewTest, WithoutAnAreaTheMarkInWhite)
{
    const QImage image = Paint();
    const QImage mark = Resource(IDB_NO_AREA);
    ASSERT_EQ(mark.size(), QSize(38, 40));
    const QRect at(kWidth / 2 - 19, kHeight / 2 - 20, 38, 40);
    EXPECT_TRUE(Shows(image, mark, at.left(), at.top()));
    EXPECT_EQ(CountNot(image, kWhite, image.rect()), CountNot(mark, kWhite, mark.rect()))
        << SavedAs(image, "no-area");
}

TEST_F(MapViewTest, WhereNoLayerHasSheetsThePictureAndItsMessage)
{
    OpenSample();
    // Choshi lies beyond the city maps and the bay: at the city scale no
    // sheet of any layer meets the window.
    ShowAt(kChoshi, 30000);
    const QImage image = Paint();
    const QImage picture = Resource(IDB_NO_MAP);
    ASSERT_EQ(picture.size(), QSize(320, 240));
    const int left = kWidth / 2 - 160;
    const int top = kHeight / 2 - 120;
    // The two lines of the message stand on and below the middle.
    EXPECT_TRUE(Shows(image, picture, left, top, 120 - 30, 120 + 30)) << SavedAs(image, "no-map");
    EXPECT_GT(CountChanged(image, picture, left, top, 120 - 30, 120), 100) << "the first line above the middle";
    EXPECT_GT(CountChanged(image, picture, left, top, 120, 120 + 30), 100) << "the second below it";
    EXPECT_EQ(CountNot(image, kWhite, QRect(0, 0, kWidth, top)), 0);
    EXPECT_EQ(CountNot(image, kWhite, QRect(0, top + 240, kWidth, kHeight - top - 240)), 0);
}

TEST_F(MapViewTest, APaletteSwitchChangesTheColoursAndNothingElse)
{
    OpenSample();
    ShowAt(kTokyoStation, 150000);
    const QImage normal = Paint();
    ASSERT_TRUE(m_engine->SetPaletteID(1));
    const QImage night = Paint();
    EXPECT_NE(Sea(), ColourOf(*m_module->m_shelf.GetPaletteList().GetHead(), 0));

    // Every colour of the one image stands for one colour of the other.
    std::map<QRgb, QRgb> forth;
    std::map<QRgb, QRgb> back;
    int changed = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const QRgb a = normal.pixel(x, y);
            const QRgb b = night.pixel(x, y);
            changed += a != b;
            ASSERT_EQ(forth.emplace(a, b).first->second, b) << x << "," << y;
            ASSERT_EQ(back.emplace(b, a).first->second, a) << x << "," << y;
        }
    }
    EXPECT_GT(changed, kWidth * kHeight / 2);
    const POINT palace = PixelOf(kPalaceGardens);
    EXPECT_EQ(night.pixel(palace.x, palace.y), Land());
}

TEST_F(MapViewTest, OverlaysOverTheMapAndTheHatchingOfDetailedAreas)
{
    OpenSample();
    ShowAt(kTokyoStation, 150000);
    CArrays arrays;
    const POINT a = MsecOf(kTokyoStation);
    const POINT b = MsecOf(kMiddleOfTokyoBay);
    VARIANT left;
    VariantInit(&left);
    left.vt = VT_ERROR;
    left.scode = DISP_E_PARAMNOTFOUND;
    m_engine->SetLineColor(RGB(255, 0, 255));
    m_engine->SetLineWidth(3);
    ASSERT_NE(m_engine->AddPolyline(arrays.Longs({a.x, b.x}), arrays.Longs({a.y, b.y}), 2, left), 0);
    const QRgb magenta = qRgb(255, 0, 255);
    EXPECT_GT(CountOf(Paint(), magenta), 100);
    m_engine->SetVisiblePolyline(FALSE);
    EXPECT_EQ(CountOf(Paint(), magenta), 0);

    // Where the city maps are, hatched in blue; none on the city maps
    // themselves, which have nothing more detailed.
    const QRgb blue = qRgb(64, 64, 255);
    EXPECT_EQ(CountOf(Paint(), blue), 0);
    m_view->SetDetailedArea(TRUE);
    const QImage hatched = Paint();
    EXPECT_GT(CountOf(hatched, blue), 1000);
    const POINT station = PixelOf(kTokyoStation);
    EXPECT_TRUE(BoundsOf(hatched, blue).contains(station.x, station.y));
    Keep(hatched, "tokyo-station-150000-detailed", false);
    ShowAt(kTokyoStation, 30000);
    EXPECT_EQ(CountOf(Paint(), blue), 0);
}

TEST_F(MapViewTest, RenderingIntoAHostsContextLeavesTheViewAsItWas)
{
    QImage target(200, 150, QImage::Format_RGB32);
    target.fill(0xFF123456);
    {
        CDC dc(&target);
        const CRect dest(0, 0, 200, 150);
        EXPECT_EQ(m_view->RenderMap(&dc, &dest, nullptr, nullptr, 0), gmiNoDraw) << "no area";
    }
    EXPECT_EQ(CountNot(target, kWhite, target.rect()), 0);

    OpenSample();
    ShowAt(kTokyoStation, 150000);
    const double scale = m_engine->GetMapCoord()->GetScale();
    const CDblPoint origin = m_engine->GetMapCoord()->GetPlaneOrigin();

    // Just inside the south-west corner of the bay's sheets, where the
    // Kanto map fills what they leave.
    const CKivLayerBlock* bay = m_engine->ShownBlock(*LayerOfScale(*m_engine->GetBook(), 150000));
    double south = 0.0;
    double west = 0.0;
    double north = 0.0;
    double east = 0.0;
    bay->GetLatLongBounds(north, west, south, east);
    const CLatLong corner(std::min(north, south) + 0.001, west + 0.001);
    struct Case {
        const char* what;
        CLatLong position;
        LONG scale;
        LONG result;
    };
    const auto at = [](const Place& place) {
        const POINT msec = MsecOf(place);
        return CLatLong(msec.x / double(kMsec), msec.y / double(kMsec));
    };
    const Case cases[] = {
        {"the bay", at(kMiddleOfTokyoBay), 150000, gmiDrawOnScaleComplete},
        {"Choshi on the Kanto map", at(kChoshi), 600000, gmiDrawOnScaleComplete},
        {"the corner of the bay's sheets", corner, 150000, gmiDrawComplete},
        {"Choshi at the bay's scale", at(kChoshi), 150000, gmiNoDraw},  // no layer of that scale there
        {"a scale no layer has", at(kMiddleOfTokyoBay), 1234, gmiNoDraw},
        {"Bangkok", at(kBangkok), 3000000, gmiNoDraw},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QImage image(200, 150, QImage::Format_RGB32);
        image.fill(0xFF123456);
        CDC dc(&image);
        const CRect dest(0, 0, 200, 150);
        EXPECT_EQ(m_view->RenderMap(&dc, &dest, nullptr, &c.position, c.scale), c.result);
        EXPECT_EQ(m_engine->GetMapCoord()->GetScale(), scale);
        EXPECT_EQ(m_engine->GetMapCoord()->GetPlaneOrigin().x, origin.x);
        EXPECT_EQ(m_engine->GetMapCoord()->GetPlaneOrigin().y, origin.y);
        EXPECT_EQ(m_engine->GetMapCoord()->GetRect(), CRect(0, 0, kWidth, kHeight));
        if (c.result == gmiDrawOnScaleComplete) {
            EXPECT_EQ(CountOf(image, 0xFF123456), 0);
        }
    }
    const CLatLong bayMiddle = at(kMiddleOfTokyoBay);
    QImage middle(200, 150, QImage::Format_RGB32);
    CDC middleDC(&middle);
    const CRect middleRect(0, 0, 200, 150);
    m_view->RenderMap(&middleDC, &middleRect, nullptr, &bayMiddle, 150000);
    EXPECT_EQ(middle.pixel(100, 75), Sea()) << "centred on the place";

    // The window's own map, from its top-left pixel, is the map it paints.
    const QImage painted = Paint();
    QImage copy(kWidth, kHeight, QImage::Format_RGB32);
    {
        CDC dc(&copy);
        const CRect dest(0, 0, kWidth, kHeight);
        const POINT mapOrigin{0, 0};
        const LONG result = m_view->RenderMap(&dc, &dest, &mapOrigin, nullptr, 0);
        EXPECT_TRUE(result == gmiDrawOnScaleComplete || result == gmiDrawComplete) << result;
    }
    EXPECT_TRUE(copy == painted) << SavedAs(copy, "rendered") << " " << SavedAs(painted, "painted");

    // Sheets left out (mode 1) count for nothing in the answer: without the
    // bay's own, only the wider maps drew.
    CKivLayerBlock* const own = m_engine->ShownBlock(*LayerOfScale(*m_engine->GetBook(), 150000));
    for (POSITION p = own->m_pages.GetHeadPosition(); p;)
        own->m_pages.GetNext(p)->m_nMode = 1;
    {
        CDC dc(&copy);
        const CRect dest(0, 0, kWidth, kHeight);
        const POINT mapOrigin{0, 0};
        const LONG result = m_view->RenderMap(&dc, &dest, &mapOrigin, nullptr, 0);
        EXPECT_TRUE(result == gmiDrawLargeScale || result == gmiDrawLargeScaleWithSpace) << result;
    }
    for (POSITION p = own->m_pages.GetHeadPosition(); p;)
        own->m_pages.GetNext(p)->m_nMode = 0;
}

// The sample atlas copied to a drive of a kind, with sheets taken away.
class UnreadableSheetTest : public MapViewTest, public ::testing::WithParamInterface<const char*> {
protected:
    UnreadableSheetTest() : MapViewTest(std::make_unique<SampleAtlasMachine>(GetParam())) {}
};

// Sheets that cannot be read are left to the wider layers (white here,
// where there is none) and the others are drawn; the message tells of them
// once, not at every paint, and closes by itself once they are drawn again.
TEST_P(UnreadableSheetTest, TheOtherSheetsAreDrawnAndTheMessageTellsOfThemOnce)
{
    const bool cdrom = std::string(GetParam()) == "cdrom";
    OpenSample();
    ShowAt(kTokyoStation, 3000000);
    const QImage whole = Paint();
    EXPECT_EQ(m_module->m_nCloses, 0) << "no sheet was told of";

    // Tokyo's sheet and its neighbour to the west go.
    const std::string tokyo = m_machine->Native("K:\\SAMPLE\\BLR\\J3000\\P05.BLR");
    const std::string west = m_machine->Native("K:\\SAMPLE\\BLR\\J3000\\P04.BLR");
    std::filesystem::rename(tokyo, tokyo + ".away");
    std::filesystem::rename(west, west + ".away");
    const QImage image = Paint();
    ASSERT_EQ(m_module->m_messages.size(), 1u) << "once a paint";
    CString expected;
    if (cdrom) {
        expected.LoadString(IDS_INSERT_DISC);
        expected.Replace("%s", "");
    } else {
        expected.LoadString(IDS_AREA_UNAVAILABLE);
        expected += ("\n" + tokyo + ": " + platform::text::Cp932Literal("ファイルが見つかりません")).c_str();
    }
    EXPECT_EQ(m_module->m_messages[0], expected);

    const POINT station = PixelOf(kTokyoStation);
    EXPECT_EQ(image.pixel(station.x, station.y), kWhite) << SavedAs(image, "unreadable");
    // What the other sheets show is drawn as before.
    int kept = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            kept += image.pixel(x, y) != kWhite && image.pixel(x, y) == whole.pixel(x, y);
    EXPECT_GT(kept, kWidth * kHeight / 10);

    Paint();
    EXPECT_EQ(m_module->m_messages.size(), 1u) << "the sheets were told of";
    EXPECT_EQ(m_module->m_nCloses, 0);

    // Rendering tells of the missing disc, or raises the file's error.
    QImage target(200, 150, QImage::Format_RGB32);
    CDC dc(&target);
    const CRect dest(0, 0, 200, 150);
    const POINT origin{station.x - 100, station.y - 75};
    if (cdrom) {
        EXPECT_EQ(m_view->RenderMap(&dc, &dest, &origin, nullptr, 0), kRenderMissingMedia);
    } else {
        EXPECT_THROW(m_view->RenderMap(&dc, &dest, &origin, nullptr, 0), CFileException);
    }
    EXPECT_EQ(m_engine->GetMapCoord()->GetRect(), CRect(0, 0, kWidth, kHeight));

    // The disc is back: the message goes. A sheet that goes again is told
    // of again.
    std::filesystem::rename(tokyo + ".away", tokyo);
    std::filesystem::rename(west + ".away", west);
    EXPECT_TRUE(Paint() == whole);
    EXPECT_EQ(m_module->m_nCloses, 1);
    std::filesystem::rename(tokyo, tokyo + ".away");
    Paint();
    EXPECT_EQ(m_module->m_messages.size(), 2u);
}

// A sheet whose tiles were overwritten is drawn as one that cannot be read,
// not as sea, and told of once, by its file.
TEST_P(UnreadableSheetTest, ASheetWithDamagedTilesIsLeftToTheWiderLayersAndToldOfOnce)
{
    OpenSample();
    ShowAt(kTokyoStation, 3000000);
    ZeroSheetTiles(m_machine->Native("K:\\SAMPLE\\BLR\\J3000\\P05.BLR"));
    const QImage image = Paint();
    const POINT station = PixelOf(kTokyoStation);
    EXPECT_EQ(image.pixel(station.x, station.y), kWhite) << SavedAs(image, "damaged-tiles");
    ASSERT_EQ(m_module->m_messages.size(), 1u);
    CString expected;
    expected.LoadString(IDS_AREA_UNAVAILABLE);
    expected += ("\n" + m_machine->Native("K:\\SAMPLE\\BLR\\J3000\\P05.BLR") + ": " +
                 platform::text::Cp932Literal("タイルが壊れているか、ファイルの外を指しています"))
                    .c_str();
    EXPECT_EQ(m_module->m_messages[0], expected);
    Paint();
    EXPECT_EQ(m_module->m_messages.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Drives, UnreadableSheetTest, ::testing::Values("cdrom", "fixed"));

} // namespace
