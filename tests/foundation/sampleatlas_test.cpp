// The sample atlas of data/sample as a fresh machine finds it: installed by
// the registry file it ships (Sample.reg) on drive K:, which the drive table
// maps to the checkout's data folder, as scripts/run maps it. The checkout is
// only read: every test compares the book's folder before and after.
//
// With KIV_SAMPLE_WINDOWS naming a folder, the map windows drawn here are
// kept there as PNG files; a window whose pixels are wrong is kept in the
// temporary folder.

#include "foundation/blrfile.h"
#include "foundation/contentssettings.h"
#include "foundation/datumshift.h"
#include "foundation/environsettings.h"
#include "foundation/kivbook.h"
#include "foundation/kivbookarchivefile.h"
#include "foundation/kivbookcatalog.h"
#include "foundation/kivbookreadcontext.h"
#include "foundation/kivbookshelf.h"
#include "foundation/kivpalettefile.h"
#include "foundation/projection.h"
#include "platform/core/file.h"
#include "platform/core/rect.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/palette.h"
#include "platform/registry/registry.h"
#include "platform/text/cp932.h"
#include "support/sampleatlas.h"
#include "support/sampleatlasmachine.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* kKiv30 = "SOFTWARE\\KORU\\KIV30";
// The registry subkey KV90-Sample files the book under this code.
constexpr const char* kAreaCode = "KIV900";
constexpr int kWindowWidth = 1024;
constexpr int kWindowHeight = 768;
constexpr QRgb kUndrawn = 0xFFFF00FF;

// A WGS84 position in the Tokyo datum of the map books, shifted as the
// system shifts GPS positions.
CLatLong InTokyoDatum(const SamplePlace& place)
{
    LONG latitude = std::lround(place.latitude * 3600000.0);
    LONG longitude = std::lround(place.longitude * 3600000.0);
    EXPECT_EQ(ShiftDatum(wgs84ToTokyo, &latitude, &longitude, 0.0), 0) << place.name;
    return CLatLong(latitude / 3600000.0, longitude / 3600000.0);
}

// The system's text of a UTF-8 literal.
CString Text(const char* utf8) { return platform::text::Utf8ToCp932(utf8).c_str(); }

CKivLayer* LayerOfScale(CKivBook& book, double scale)
{
    for (POSITION pos = book.m_layers.GetHeadPosition(); pos;) {
        CKivLayer* layer = book.m_layers.GetNext(pos);
        if (layer->m_dScale == scale)
            return layer;
    }
    return nullptr;
}

// A window of the map around a position at one layer, sheet pixels one to
// one, drawn the way a map view draws sheets: every page of the layer, through
// CBlrFile::DrawBlock, into the rectangle where the projection of the page's
// block puts the whole sheet; the window's edges clip it, so only the tiles
// the window shows are read.
class CMapWindow {
public:
    CMapWindow(CKivLayer& layer, const CLatLong& centre, CPalette* palette)
        : m_image(kWindowWidth, kWindowHeight, QImage::Format_RGB32)
    {
        m_image.fill(kUndrawn);
        m_pCentrePage = layer.FindBlock(centre);
        if (!m_pCentrePage)
            return;
        m_pCentreBlock = layer.m_pCurBlock;
        CDC dc(&m_image);
        for (POSITION b = layer.m_blocks.GetHeadPosition(); b;) {
            const CKivLayerBlock* block = layer.m_blocks.GetNext(b);
            for (POSITION p = block->m_pages.GetHeadPosition(); p;) {
                CKivPage* page = block->m_pages.GetNext(p);
                const CPoint origin = WindowOrigin(*block, *page, centre);
                const CRect sheet(CPoint(-origin.x, -origin.y),
                                  CSize(page->m_pImage->m_nWidth, page->m_pImage->m_nHeight));
                CRect shown;
                if (shown.IntersectRect(sheet, CRect(0, 0, kWindowWidth, kWindowHeight)))
                    page->m_pImage->DrawBlock(&dc, palette, &sheet, nullptr);
            }
        }
        m_origin = WindowOrigin(*m_pCentreBlock, *m_pCentrePage, centre);
    }

    bool Drawn() const { return m_pCentrePage != nullptr; }
    const QImage& Image() const { return m_image; }

    // The window pixel of a position; false when the window does not show it.
    bool PixelOf(const CLatLong& position, QPoint& pixel) const
    {
        const CPoint sheet = SheetPixel(*m_pCentreBlock, *m_pCentrePage, position);
        pixel = QPoint(sheet.x - m_origin.x, sheet.y - m_origin.y);
        return m_image.rect().contains(pixel);
    }

private:
    // The sheet pixel that holds the position, from the sheet's top left; the
    // sheets of the sample atlas are not rotated.
    static CPoint SheetPixel(const CKivLayerBlock& block, const CKivPage& page, const CLatLong& position)
    {
        const CDblPoint plane = block.m_pProjection->LatLongToPlane(position);
        const double metresPerPixel = (page.m_rcBounds.right - page.m_rcBounds.left) / page.m_pImage->m_nWidth;
        return CPoint(static_cast<int>(std::floor((plane.x - page.m_rcBounds.left) / metresPerPixel)),
                      static_cast<int>(std::floor((page.m_rcBounds.bottom - plane.y) / metresPerPixel)));
    }
    // The sheet pixel at the window's top left, the centre in the middle.
    static CPoint WindowOrigin(const CKivLayerBlock& block, const CKivPage& page, const CLatLong& centre)
    {
        const CPoint middle = SheetPixel(block, page, centre);
        return CPoint(middle.x - kWindowWidth / 2, middle.y - kWindowHeight / 2);
    }

    QImage m_image;
    const CKivPage* m_pCentrePage = nullptr;
    const CKivLayerBlock* m_pCentreBlock = nullptr;
    CPoint m_origin;
};

class SampleAtlasTest : public ::testing::Test {
protected:
    // Keeps the window when asked to, or when its pixels were wrong.
    static void Keep(const CMapWindow& window, const std::string& name, bool wrong)
    {
        const char* asked = std::getenv("KIV_SAMPLE_WINDOWS");
        if (!wrong && !(asked && *asked))
            return;
        const fs::path folder = asked && *asked ? fs::path(asked) : fs::temp_directory_path();
        fs::create_directories(folder);
        const fs::path file = folder / (name + ".png");
        window.Image().save(QString::fromStdString(file.string()));
        if (wrong)
            ADD_FAILURE() << "the window drawn is " << file.string();
    }

    SampleAtlasMachine m_machine;
};

TEST_F(SampleAtlasTest, TheShelfFindsTheBookAndItsSettingsInTheRegistry)
{
    CKivBookShelf shelf(kKiv30, "Directories", "inifile");
    EXPECT_EQ(shelf.m_strIniPath, "K:\\SAMPLE\\Kiv.ini");
    ASSERT_EQ(shelf.m_palettes.size(), 2u);
    EXPECT_EQ(shelf.m_palettes[0]->m_strName, Text("標準"));
    EXPECT_EQ(shelf.m_palettes[1]->m_strName, Text("夜間"));
    ASSERT_EQ(shelf.m_pInstalled->m_names.GetSize(), 1);
    EXPECT_EQ(shelf.m_pInstalled->m_names[0], kAreaCode);
    ASSERT_NE(shelf.GetEntryData(kAreaCode), nullptr);
    EXPECT_EQ(shelf.GetEntryData(kAreaCode)->m_strTitle, Text("サンプル地図帳 関東"));
    EXPECT_EQ(*shelf.m_pInstalled->GetEntryInfo(kAreaCode), "K:\\SAMPLE\\Sample.ini");

    // What the program's settings records require of the environment and
    // of the book, read without rewriting either file.
    const CEnvironSettings environment(shelf.m_strIniPath);
    EXPECT_EQ(environment.m_strMpsStockFile, "K:\\SAMPLE\\DATA\\Genre.stk");
    for (const char* ini : {"K:\\SAMPLE\\Kiv.ini", "K:\\SAMPLE\\Sample.ini"}) {
        SCOPED_TRACE(ini);
        const CContentsSettings contents(ini);
        EXPECT_EQ(contents.m_strSearchDbFile, "K:\\SAMPLE\\DATA\\Search.mdb");
        EXPECT_EQ(contents.m_strHighwayTollDbFile, "K:\\SAMPLE\\DATA\\Toll.mdb");
    }
    EXPECT_EQ(shelf.m_pInstalled->m_entries.at(kAreaCode)->m_pContents->m_strSerialFile, "K:\\SAMPLE\\Kivbook.srl");
    EXPECT_EQ(shelf.m_pInstalled->m_entries.at(kAreaCode)->m_strCdRoot, "");
}

// The archive shipped is, byte for byte, what the system writes at the first
// load of the book had it no archive; and of the format that the catalogue
// reads the description from at once.
TEST_F(SampleAtlasTest, TheArchiveIsWhatTheSystemWritesForTheDescription)
{
    CFile file("K:\\SAMPLE\\Kivbook.srl", CFile::modeRead);
    EXPECT_EQ(ReadKivBookFormat(file), CKivBookReadContext::format2);

    const std::string description = SampleIniWithoutArchive();
    ASSERT_NE(description, ReadSampleFile("Sample.ini"));
    m_machine.Write("C:\\Sample\\Sample.ini", description);
    const std::unique_ptr<CKivBook> built = CKivBookCatalog::LoadBookFile("C:\\Sample\\Sample.ini");
    EXPECT_EQ(built->m_layers.GetCount(), 4);
    ASSERT_TRUE(::WriteBookArchive(*built, "C:\\Sample\\Kivbook.srl"));
    EXPECT_TRUE(m_machine.Read("C:\\Sample\\Kivbook.srl") == ReadSampleFile("Kivbook.srl"))
        << "the archive is not the description's: make the sample atlas again";
}

TEST_F(SampleAtlasTest, TokyoStationLiesOnAPageOfEveryLayer)
{
    CKivBookCatalog catalog;
    catalog.Build(kKiv30, "Directories", "inifile");
    CKivBook* book = catalog.OpenBook(kAreaCode);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(catalog.GetEntryData(kAreaCode)->m_strTitle, book->m_strTitle);

    struct Case {
        double scale;
        const char* block;
        const char* page;
        const char* title;
    };
    const Case cases[] = {
        {30000, "東京都心", "15", "東京都心北東部"},
        {150000, "東京湾", "10", "東京湾北西部"},
        {600000, "関東", "8", "関東南西部"},
        {3000000, "日本", "5", "中部・関東"},
    };
    ASSERT_EQ(book->m_layers.GetCount(), static_cast<int>(std::size(cases)));
    const CLatLong station = InTokyoDatum(kTokyoStation);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        CKivLayer* layer = LayerOfScale(*book, c.scale);
        ASSERT_NE(layer, nullptr);
        const CKivPage* page = layer->FindBlock(station);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(layer->m_pCurBlock->m_strName, Text(c.block));
        EXPECT_EQ(page->m_strName, c.page);
        EXPECT_EQ(page->m_strTitle, Text(c.title));
        EXPECT_TRUE(page->ContainsPoint(layer->m_pCurBlock->m_pProjection->LatLongToPlane(station), TRUE));
    }
    EXPECT_TRUE(catalog.CloseBook(kAreaCode));
}

// Windows of 1024 x 768 pixels drawn from the sheets: land and sea where
// they are. The sheets paint the sea in colour 0 of their palette and land
// in colour 1.
TEST_F(SampleAtlasTest, MapWindowsShowLandAndSeaWhereTheyAre)
{
    CKivBookShelf shelf(kKiv30, "Directories", "inifile");
    CKivBook* book = shelf.m_pInstalled->OpenBook(kAreaCode);
    ASSERT_NE(book, nullptr);
    CPalette* palette = shelf.m_palettes.at(0)->m_pPalette.get();
    PALETTEENTRY entries[2];
    palette->GetPaletteEntries(0, 2, entries);
    const QRgb sea = qRgb(entries[0].peRed, entries[0].peGreen, entries[0].peBlue);
    const QRgb land = qRgb(entries[1].peRed, entries[1].peGreen, entries[1].peBlue);

    struct Case {
        double scale;
        const SamplePlace* centre;
        const SamplePlace* place;
        QRgb colour;
    };
    const Case cases[] = {
        // The finest layer around Tokyo Station, then the wider ones, which
        // reach to the bay.
        {30000, &kTokyoStation, &kPalaceGardens, land},
        {150000, &kTokyoStation, &kPalaceGardens, land},
        {600000, &kTokyoStation, &kMiddleOfTokyoBay, sea},
        {3000000, &kTokyoStation, &kMiddleOfTokyoBay, sea},
        // The finest layer that holds the middle of the bay.
        {150000, &kMiddleOfTokyoBay, &kMiddleOfTokyoBay, sea},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.place->name) + " around " + c.centre->name + " at 1:" +
                     std::to_string(static_cast<int>(c.scale)));
        CKivLayer* layer = LayerOfScale(*book, c.scale);
        ASSERT_NE(layer, nullptr);
        const CMapWindow window(*layer, InTokyoDatum(*c.centre), palette);
        ASSERT_TRUE(window.Drawn());
        QPoint pixel;
        ASSERT_TRUE(window.PixelOf(InTokyoDatum(*c.place), pixel));
        const bool colourRight = window.Image().pixel(pixel) == c.colour;
        EXPECT_TRUE(colourRight) << "at " << pixel.x() << "," << pixel.y();
        // Every pixel is drawn but the left edge of a sheet, which no sheet
        // draws: pages meet with no gap.
        int undrawn = 0;
        for (int y = 0; y < kWindowHeight; ++y)
            for (int x = 0; x < kWindowWidth; ++x)
                undrawn += window.Image().pixel(x, y) == kUndrawn;
        EXPECT_LE(undrawn, kWindowHeight);
        Keep(window,
             std::string(c.centre == &kTokyoStation ? "tokyo-station" : "tokyo-bay") + "-" +
                 std::to_string(static_cast<int>(c.scale)),
             !colourRight || undrawn > kWindowHeight);
    }
    EXPECT_TRUE(shelf.m_pInstalled->CloseBook(kAreaCode));
}

} // namespace
