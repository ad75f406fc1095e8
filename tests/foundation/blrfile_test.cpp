/*
 * Builds block-image files in memory, with sizes, indexes and pixels chosen so the results can be
 * worked out by hand, and checks how CBlrFile opens, draws, archives and refuses them. Most tests
 * take one path: a BlrSheet is turned into bytes, written to a temporary folder, opened, and drawn
 * through a CDC onto a QImage whose pixels are then compared with the palette's colours. The clip
 * region is checked along with the pixels, because DrawBlock takes each tile it has drawn out of
 * it and leaves unreadable tiles in. Further tests draw real sample sheets, read through a table
 * of drives, and run a thousand damaged files.
 */
#include "foundation/blrfile.h"
#include "foundation/kivpalettefile.h"
#include "platform/core/archive.h"
#include "platform/core/file.h"
#include "platform/core/rect.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/palette.h"
#include "platform/text/cp932.h"
#include "support/archived.h"
#include "support/blrexercise.h"
#include "support/kivfiles.h"
#include "platform/files/drivetable.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <random>
#include <set>

namespace {

using Bytes = std::vector<std::uint8_t>;

// No palette colour equals this, so an untouched pixel can be told from a drawn one: red 0x0A
// belongs to index 10, whose green is 30, not 0x0B.
constexpr QRgb kBackground = 0xFF0A0B0C;

// The palette file's colour of index i, as a drawn pixel.
QRgb Colour(int i)
{
    // Red is the index itself, so all 256 colours differ and a wrong index shows up as a wrong
    // colour. Index 11 gives red 11, green 33, blue 244: 0xFF0B21F4. The alpha is set because
    // QImage::pixel returns opaque colours for Format_RGB32.
    return 0xFF000000u | static_cast<QRgb>(i) << 16 | static_cast<QRgb>((i * 3) & 0xFF) << 8 |
           static_cast<QRgb>(255 - i);
}

// The small sheet: 3 x 2 tiles of 8 x 4 pixels (24 x 8), tiles numbered
// row by row from the top left. Each tile is its fill index, with its top
// row and its first column marked.
constexpr int kTileWidth = 8;
constexpr int kTileHeight = 4;
// For the six tiles the fills are 10 to 15, the marks 100 to 105 and the tops 200 to 205. The
// ranges don't overlap, so a pixel's colour tells both its tile and its part of the tile.
int Fill(int tile) { return 10 + tile; }
int Mark(int tile) { return 100 + tile; }  // the tile's first column
int Top(int tile) { return 200 + tile; }   // the tile's top row but its first column

// Composes the tile from the top row down, as the tests read it on the canvas, then turns it over,
// because the file stores a tile's bottom row first.
Bytes TilePixels(int tile)
{
    Bytes topDown;
    for (int row = 0; row < kTileHeight; ++row)
        for (int col = 0; col < kTileWidth; ++col)
            topDown.push_back(static_cast<std::uint8_t>(col == 0 ? Mark(tile) : row == 0 ? Top(tile) : Fill(tile)));
    return BottomUp(topDown, kTileWidth);
}

// The method goes both into the header and to the encoder of the tiles, so the two agree. The
// index is left unset here; tests that need a false one fill it in themselves.
BlrSheet SmallSheet(std::uint32_t method = 3)
{
    BlrSheet sheet;
    sheet.tileWidth = kTileWidth;
    sheet.tileHeight = kTileHeight;
    sheet.columns = 3;
    sheet.rows = 2;
    sheet.method = method;
    // At this resolution 100 paper units make one pixel. The sheet's size in pixels comes from the
    // paper size, not from columns times tile width, so the two must be kept in step here: 2400
    // gives 24, which is 3 x 8.
    sheet.paperWidth = 2400;  // 24 pixels at 10,000 per metre
    sheet.paperHeight = 800;
    for (int tile = 0; tile < 6; ++tile)
        sheet.tiles.push_back(StoredTile(method, TilePixels(tile)));
    return sheet;
}

// Where the small sheet's tile data start: after the front matter and 6 entries.
constexpr std::uint32_t kSmallDataOffset = 1368 + 6 * 8;

// Gives each test a folder of its own and an opened palette file whose entry i is Colour(i), so
// that expected pixels can be written as Colour(index).
class BlrFileTest : public ::testing::Test {
protected:
    BlrFileTest()
    {
        std::vector<std::uint32_t> colours;
        // The palette file's colours carry no alpha, so it is masked off here; drawn pixels have
        // it again.
        for (int i = 0; i < 256; ++i)
            colours.push_back(Colour(i) & 0xFFFFFF);
        m_palette = std::make_unique<CKivPaletteFile>(Write("map.pal", PaletteFileBytes(colours)).c_str(), "Map");
    }

    std::string Write(const BlrSheet& sheet, const std::string& name = "sheet.blr")
    {
        return Write(name, BlrFileBytes(sheet));
    }
    // Writes the bytes to a file of the test's folder; its path.
    std::string Write(const std::string& name, const Bytes& bytes)
    {
        m_folder.Write(name, AsText(bytes));
        return m_folder / name;
    }
    // The palette stays owned by m_palette; the pointer is good for as long as the fixture lives.
    CPalette* Palette() const { return m_palette->m_pPalette.get(); }

    // The fill matters: a new QImage has undefined contents, and the tests compare whole images as
    // well as the parts that must stay untouched.
    static QImage Canvas(int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(kBackground);
        return image;
    }

    // Keeps a drawing that failed a check for a look.
    void KeepIfFailed(const QImage& image, const std::string& name)
    {
        // HasFailure covers the whole test so far, not just this drawing. After one failure, later
        // calls in the same test save their images too.
        if (!HasFailure())
            return;
        // The name is fixed, so a later failure under the same name replaces the image. In a loop
        // over methods the last one saved remains.
        const auto path = std::filesystem::temp_directory_path() / ("kiv-" + name + ".png");
        image.save(QString::fromStdString(path.string()));
        ADD_FAILURE() << "the drawing is in " << path;
    }

    // Declared before m_palette, so it is destroyed after it: the palette file object is gone
    // before its folder is.
    TempFolder m_folder;
    std::unique_ptr<CKivPaletteFile> m_palette;
};

TEST_F(BlrFileTest, OpenReadsTheHeaderTheIndexAndTheSheetsSize)
{
    BlrSheet sheet = SmallSheet();
    // The tiles still cover 24 pixels, so a width of 123 can come from the paper size alone, with
    // the fraction dropped.
    sheet.paperWidth = 12345;  // 123.45 pixels
    const std::string path = Write(sheet);
    CBlrFile file(path.c_str());
    EXPECT_EQ(file.m_strPath, path.c_str());
    EXPECT_EQ(file.m_nWidth, 123) << "truncated";
    EXPECT_EQ(file.m_nHeight, 8);
    EXPECT_EQ(file.GetTileWidth(), 8u);
    EXPECT_EQ(file.GetTileHeight(), 4u);
    EXPECT_EQ(file.GetColumns(), 3u);
    EXPECT_EQ(file.GetRows(), 2u);
    EXPECT_EQ(file.GetMethod(), 3u);
    EXPECT_EQ(file.GetPixelsPerMetre(), 10000u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.m_magic), 8), "KORUKIVB");
    EXPECT_STREQ(reinterpret_cast<const char*>(file.m_info + 4), "sheet");
    ASSERT_NE(file.m_pIndex, nullptr);
    EXPECT_EQ(file.m_pIndex[0].offset, kSmallDataOffset);
    // Each run is one control byte and 8 pixels, so a tile of 4 rows takes 4 x 9 = 36 bytes, more
    // than its 32 pixels.
    EXPECT_EQ(file.m_pIndex[0].size, 36u) << "four runs of 8 literals";
    // The tiles lie one after another: 1416 + 5 x 36 = 1596.
    EXPECT_EQ(file.m_pIndex[5].offset, kSmallDataOffset + 5 * 36);
    EXPECT_EQ(file.m_bViaDibSection, TRUE);
    EXPECT_EQ(file.m_bHatch, FALSE);

    // Opening gives the object no palette, so one is set here to show that Close drops it with the
    // path and puts the size back to 1 x 1.
    file.m_pPalette = std::make_unique<CPalette>();
    EXPECT_TRUE(file.Close());
    EXPECT_TRUE(file.m_strPath.IsEmpty());
    EXPECT_EQ(file.m_nWidth, 1);
    EXPECT_EQ(file.m_nHeight, 1);
    EXPECT_EQ(file.m_pPalette, nullptr);
}

TEST_F(BlrFileTest, RefusesAFileThatIsNotABlockImageOrCannotBeRight)
{
    const Bytes valid = BlrFileBytes(SmallSheet());
    // Overwrites a little-endian 32-bit field in a copy of the bytes: 8196, which is 0x2004,
    // becomes 04 20 00 00. The argument is taken by value, so the valid file stays as the base for
    // the next case.
    const auto set = [](Bytes bytes, std::size_t offset, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
        return bytes;
    };
    const auto with = [&](std::size_t offset, std::uint32_t value) { return set(valid, offset, value); };
    const auto cut = [&](std::size_t size) { return Bytes(valid.begin(), valid.begin() + static_cast<long>(size)); };
    Bytes notKoru = valid;
    notKoru[0] = 'X';
    // Both factors of the width are at their largest, so their product is far beyond 32 bits and
    // must still be refused, not wrapped to a small width.
    const Bytes wide = set(with(1328, 0xFFFFFFFF), 36, 0xFFFFFFFF);  // paper width and pixels per metre
    // What the error says after the file's name.
    const char* const notBlockImage = "ヘッダが正しくありません: \"KORUKIVB\" で始まっていません";
    const char* const shortHeader = "ファイルが途中で切れています: 1368バイトのヘッダより短いファイルです";
    const char* const shortIndex = "ファイルが途中で切れています: タイルの索引がファイルの終わりを越えています";
    const char* const tileSize = "ヘッダが正しくありません: タイルの大きさがありえない値です";
    struct Case { const char* what; Bytes bytes; const char* says; };
    // Each case breaks one rule of an otherwise valid file and expects that rule's message, so the
    // order of the checks matters too. A width of 6 is not a multiple of 4. Tiles of 4096 x 4096
    // pass as a size but not against the 1632 bytes of the file. 65,536 rows of 3 tiles would need
    // an index of 1,572,864 bytes.
    const Case cases[] = {
        {"another maker", notKoru, notBlockImage},
        {"a palette file", PaletteFileBytes({}), notBlockImage},
        {"shorter than the front matter", cut(1000), shortHeader},
        {"index cut short", cut(1368 + 20), shortIndex},
        {"no tile width", with(12, 0), tileSize},
        {"tile rows that need padding", with(12, 6), tileSize},
        {"a tile side longer than any", with(16, 8196), tileSize},
        {"tiles larger than the data could hold", set(with(12, 4096), 16, 4096),
         "ファイルが途中で切れています: タイルの大きさに対してデータが足りません"},
        {"more tiles than the file holds", with(24, 0x10000), shortIndex},
        {"a sheet wider than a picture can be", wide,
         "ヘッダが正しくありません: この解像度ではありえない用紙サイズです"},
    };
    for (const Case& c : cases) {
        const std::string path = Write("bad.blr", c.bytes);
        // A new object for each case, so nothing can be carried over from the one before.
        CBlrFile file;
        try {
            file.Open(path.c_str());
            ADD_FAILURE() << c.what << ": opened";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, CFileException::generic) << c.what;
            // The contents are at fault, not a system call, so there is no system error to report.
            EXPECT_EQ(e.m_lOsError, -1) << c.what;
            EXPECT_EQ(e.m_strFileName, path.c_str()) << c.what;
            // The message is the path, a colon and the reason. The reason is expected in code page
            // 932, so the literal is converted before it is compared.
            EXPECT_EQ(std::string(e.what()), path + ": " + platform::text::Cp932Literal(c.says)) << c.what;
        }
    }

    // A file that can't be found keeps its own cause, so callers can tell it from one with bad
    // contents, which is reported as generic.
    CBlrFile file;
    try {
        file.Open((m_folder / "missing.blr").c_str());
        ADD_FAILURE() << "a missing file opened";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    }
}

TEST_F(BlrFileTest, AFailedOpenChangesNothing)
{
    const std::string good = Write(SmallSheet());
    Bytes bad = BlrFileBytes(SmallSheet());
    // The front matter is whole, so Open gets as far as the index before it fails. The 20 bytes
    // left there hold two and a half of the six entries.
    bad.resize(1368 + 20);
    const std::string badPath = Write("bad.blr", bad);
    CBlrFile file(good.c_str());
    EXPECT_THROW(file.Open(badPath.c_str()), CFileException);
    EXPECT_EQ(file.m_strPath, good.c_str());
    EXPECT_EQ(file.m_nWidth, 24);
    EXPECT_EQ(file.GetColumns(), 3u);
    // Entry 5 lies beyond what the bad file holds, so finding its value here shows that the first
    // file's index was kept.
    EXPECT_EQ(file.m_pIndex[5].offset, kSmallDataOffset + 5 * 36);
}

TEST_F(BlrFileTest, DrawsEveryTileInPlaceWithThePaletteFilesColours)
{
    for (std::uint32_t method : {2u, 3u, 4u}) {
        CBlrFile file(Write(SmallSheet(method)).c_str());
        // Larger than the 24 x 8 sheet, so drawing beyond its edges would show.
        QImage image = Canvas(30, 10);
        CDC dc(&image);
        EXPECT_EQ(file.DrawBlock(&dc, Palette(), nullptr, nullptr), CBlrFile::drawn) << method;
        for (int r = 0; r < 2; ++r) {
            for (int q = 0; q < 3; ++q) {
                const int tile = 3 * r + q;
                EXPECT_EQ(image.pixel(8 * q + 4, 4 * r + 2), Colour(Fill(tile))) << method << " tile " << tile;
                EXPECT_EQ(image.pixel(8 * q + 4, 4 * r), Colour(Top(tile))) << "rows are stored bottom-up";
                // Tiles in the first column are left out: their first column is the sheet's
                // leftmost, which is not drawn.
                if (q > 0) {
                    EXPECT_EQ(image.pixel(8 * q, 4 * r + 2), Colour(Mark(tile))) << "a tile's first column is drawn";
                }
            }
        }
        // Tiles 0 and 3 make up the left side of the sheet, so their marks stand for its leftmost
        // column. The whole canvas is searched, in case the column turns up elsewhere.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_TRUE(image.pixel(x, y) != Colour(Mark(0)) && image.pixel(x, y) != Colour(Mark(3)))
                    << "the sheet's leftmost column is never drawn, found at " << x << "," << y;
        EXPECT_EQ(image.pixel(24, 0), kBackground);
        EXPECT_EQ(image.pixel(29, 9), kBackground);
        EXPECT_EQ(dc.GetStretchBltMode(), BLACKONWHITE) << "the stretch mode is given back";
        KeepIfFailed(image, "blr-tiles");
    }
}

TEST_F(BlrFileTest, DrawsTwiceTheSizeWithTheLastRowAndColumnSnapped)
{
    // 2 x 2 tiles of 256 x 256 for a sheet of 500 x 300: the last column
    // and row of tiles are partly outside the sheet.
    constexpr int kSide = 256;
    BlrSheet sheet;
    sheet.tileWidth = sheet.tileHeight = kSide;
    sheet.columns = sheet.rows = 2;
    sheet.paperWidth = 50000;
    sheet.paperHeight = 30000;
    constexpr int kLeftmost = 150, kLastColumn = 160, kLastRow = 170, kCorner = 180;
    // Fills 20 to 23 stay clear of the marker values 150 to 180.
    const auto fill = [](int tile) { return 20 + tile; };
    for (int tile = 0; tile < 4; ++tile) {
        Bytes topDown(kSide * kSide, static_cast<std::uint8_t>(fill(tile)));
        for (int row = 0; row < kSide; ++row) {
            for (int col = 0; col < kSide; ++col) {
                // The sheet ends inside the second tile: its last column, 499, is that tile's
                // column 243, and its last row, 299, is row 43 of the lower tiles. Pixels after
                // these lie outside the sheet and carry the plain fill.
                const bool lastColumn = tile % 2 == 1 && col == 499 - kSide;
                const bool lastRow = tile / 2 == 1 && row == 299 - kSide;
                std::uint8_t& pixel = topDown[static_cast<std::size_t>(row * kSide + col)];
                // The corner lies in both the last column and the last row, so it is tested before
                // either of them.
                if (tile == 0 && col == 0)
                    pixel = kLeftmost;
                else if (lastColumn && lastRow)
                    pixel = kCorner;
                else if (lastColumn)
                    pixel = kLastColumn;
                else if (lastRow)
                    pixel = kLastRow;
            }
        }
        // Literal runs only: larger than the tile itself, as a tile that
        // did not compress is.
        sheet.tiles.push_back(Method3Literals(BottomUp(topDown, kSide)));
    }
    CBlrFile file(Write(sheet).c_str());
    ASSERT_EQ(file.m_nWidth, 500);
    ASSERT_EQ(file.m_nHeight, 300);

    QImage image = Canvas(1100, 700);
    CDC dc(&image);
    // 1000 x 600 is exactly twice the sheet. Column 499 therefore lands on 10 + 998 = 1008 and
    // 1009, and row 299 on 20 + 598 = 618 and 619.
    const CRect dest(10, 20, 1010, 620);
    EXPECT_EQ(file.DrawBlock(&dc, Palette(), &dest, nullptr), CBlrFile::drawn);
    struct Point { int x, y; QRgb colour; const char* what; };
    const Point points[] = {
        {10, 25, Colour(fill(0)), "the first column drawn comes from the sheet's second"},
        {521, 25, Colour(fill(0)), "the first tile is 512 wide"},
        {522, 25, Colour(fill(1)), "the second starts after it"},
        {300, 531, Colour(fill(0)), "the first tile is 512 high"},
        {300, 532, Colour(fill(2)), ""},
        {1007, 30, Colour(fill(1)), ""},
        {1008, 30, Colour(kLastColumn), "the sheet's last column, doubled"},
        {1009, 30, Colour(kLastColumn), "and ending at the destination's edge"},
        {1010, 30, kBackground, "nothing beyond it"},
        {600, 617, Colour(fill(3)), ""},
        {600, 618, Colour(kLastRow), "the sheet's last row, doubled"},
        {600, 619, Colour(kLastRow), ""},
        {600, 620, kBackground, ""},
        {1009, 619, Colour(kCorner), ""},
        {9, 25, kBackground, ""},
    };
    for (const Point& p : points)
        EXPECT_EQ(image.pixel(p.x, p.y), p.colour) << p.x << "," << p.y << ": " << p.what;
    for (int y = 20; y < 620; y += 7)
        for (int x = 10; x < 1010; ++x)
            ASSERT_NE(image.pixel(x, y), Colour(kLeftmost)) << "the leftmost column drawn at " << x << "," << y;
    KeepIfFailed(image, "blr-twice");
}

TEST_F(BlrFileTest, OnlyTilesTheClipRegionShowsAreReadAndDrawn)
{
    // Only tile 1 has data; every other entry points beyond the file.
    BlrSheet sheet = SmallSheet();
    const Bytes tile1 = sheet.tiles[1];
    sheet.tiles = {tile1};
    // A false offset makes a tile unreadable as soon as it is read, so DrawBlock's result tells
    // whether it touched a tile it should have skipped.
    sheet.index.assign(6, {0xFFFFFF00u, 36});
    sheet.index[1] = {kSmallDataOffset, static_cast<std::uint32_t>(tile1.size())};
    CBlrFile file(Write(sheet).c_str());

    QImage image = Canvas(30, 10);
    CDC dc(&image);
    // This lies wholly inside tile 1, which covers x 8 to 15 and y 0 to 3.
    dc.IntersectClipRect(10, 1, 14, 3);
    EXPECT_EQ(file.DrawBlock(&dc, Palette(), nullptr, nullptr), CBlrFile::drawn) << "no damaged tile was read";
    EXPECT_EQ(image.pixel(11, 2), Colour(Fill(1)));
    // The first four points lie one pixel outside the clip rectangle, one on each side, but still
    // in tile 1. The last is in tile 0.
    for (const QPoint& p : {QPoint(9, 2), QPoint(14, 2), QPoint(11, 0), QPoint(11, 3), QPoint(3, 2)})
        EXPECT_EQ(image.pixel(p), kBackground) << p.x() << "," << p.y();
    CRect box;
    EXPECT_EQ(dc.GetClipBox(&box), NULLREGION) << "the drawn tile was taken out";

    QImage second = Canvas(30, 10);
    CDC secondDC(&second);
    // Now inside tile 2, from x 16 to 23, whose entry points beyond the file.
    secondDC.IntersectClipRect(17, 1, 20, 3);
    EXPECT_EQ(file.DrawBlock(&secondDC, Palette(), nullptr, nullptr), CBlrFile::tilesUnreadable);
    EXPECT_EQ(second.pixel(18, 2), kBackground);
    // The clip region is how a caller learns what is still to be painted: a tile that failed must
    // stay in it, or its place would be left with no background.
    EXPECT_EQ(secondDC.GetClipBox(&box), SIMPLEREGION) << "an unreadable tile stays to be filled";
    EXPECT_EQ(box, CRect(17, 1, 20, 3));
    KeepIfFailed(image, "blr-clip");
}

TEST_F(BlrFileTest, EachDrawnTileLeavesTheClipRegion)
{
    CBlrFile file(Write(SmallSheet()).c_str());
    QImage image = Canvas(40, 20);
    CDC dc(&image);
    // The sheet's own 24 x 8 pixels, moved to (5, 5), with a border of the canvas all round.
    const CRect dest(5, 5, 29, 13);
    file.DrawBlock(&dc, Palette(), &dest, nullptr);
    CRect box;
    // With the middle gone, a frame is left. That is a complex region, though its box is still the
    // whole canvas.
    EXPECT_EQ(dc.GetClipBox(&box), COMPLEXREGION);
    EXPECT_EQ(box, CRect(0, 0, 40, 20));
    EXPECT_FALSE(dc.RectVisible(&dest));
    const CRect outside(0, 0, 5, 5);
    EXPECT_TRUE(dc.RectVisible(&outside));

    // With no border to spare, nothing may remain of the clip region.
    QImage exact = Canvas(24, 8);
    CDC exactDC(&exact);
    file.DrawBlock(&exactDC, Palette(), nullptr, nullptr);
    EXPECT_EQ(exactDC.GetClipBox(&box), NULLREGION) << "a sheet covering the surface leaves nothing";
}

TEST_F(BlrFileTest, HatchMergesItsLinesIntoEachTile)
{
    CBlrFile file(Write(SmallSheet()).c_str());
    file.m_bHatch = TRUE;
    file.m_crHatch = RGB(0x01, 0x02, 0x04);
    QImage image = Canvas(24, 8);
    CDC dc(&image);
    file.DrawBlock(&dc, Palette(), nullptr, nullptr);
    // The same colour as m_crHatch in QRgb order: RGB() puts red in the lowest byte, QRgb puts
    // blue there. Merging is a bitwise OR, so fill 11 goes from 0x0B21F4 to 0x0B23F4.
    constexpr QRgb kHatch = 0x010204;
    struct Point { int x, y; QRgb expect; const char* what; };
    // The lines run where x + y is 7 or 15. (13, 2) and (14, 1) add up to 15 and are hatched; (12,
    // 2) adds up to 14 and is not. (15, 0) and (12, 3) add up to 15 as well, but lie in the last
    // column and row of tile 1, which the hatch leaves out.
    const Point points[] = {
        {13, 2, Colour(Fill(1)) | kHatch, "on a line: merged"},
        {14, 1, Colour(Fill(1)) | kHatch, "on a line: merged"},
        {12, 2, Colour(Fill(1)), "between lines: the map"},
        {15, 0, Colour(Top(1)), "the tile's right edge: no pen, no hatch"},
        {12, 3, Colour(Fill(1)), "the tile's bottom edge"},
        {6, 1, Colour(Fill(0)) | kHatch, "every tile"},
    };
    for (const Point& p : points)
        EXPECT_EQ(image.pixel(p.x, p.y), p.expect) << p.x << "," << p.y << ": " << p.what;
    // Drawing the hatch changes the device context, so its drawing mode, background mode and brush
    // origin must be back at their defaults afterwards.
    EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetBrushOrg(), CPoint(0, 0));
    KeepIfFailed(image, "blr-hatch");

    // The hatch moves with the sheet: a window scrolled by a few pixels
    // shows what a sheet drawn there shows.
    QImage moved = Canvas(27, 10);
    CDC movedDC(&moved);
    // A shift by (3, 2) moves x + y by 5, which is not a multiple of the 8 between lines. A brush
    // origin left at the canvas corner would put the lines elsewhere on the map, and the copy
    // would differ.
    const CRect there(3, 2, 27, 10);
    file.DrawBlock(&movedDC, Palette(), &there, nullptr);
    EXPECT_TRUE(moved.copy(there.left, there.top, 24, 8) == image);
    EXPECT_EQ(movedDC.GetBrushOrg(), CPoint(0, 0));
    KeepIfFailed(moved, "blr-hatch-moved");
}

TEST_F(BlrFileTest, BothDrawingPathsGiveTheSamePicture)
{
    CBlrFile file(Write(SmallSheet()).c_str());
    // Neither factor is whole, so the two paths must also agree on which pixels are repeated and
    // where tiles meet.
    const CRect dest(3, 2, 40, 21);  // stretched by 37/24 and 19/8
    QImage images[2] = {Canvas(44, 24), Canvas(44, 24)};
    CRect boxes[2];
    for (int via = 0; via < 2; ++via) {
        // The loop counter serves as the flag: images[0] is drawn without the DIB section and
        // images[1] with it.
        file.m_bViaDibSection = via;
        CDC dc(&images[via]);
        // A hole in the clip region makes it more than a rectangle, and both paths have to respect
        // that.
        dc.ExcludeClipRect(15, 5, 25, 12);
        EXPECT_EQ(file.DrawBlock(&dc, Palette(), &dest, nullptr), CBlrFile::drawn);
        dc.GetClipBox(&boxes[via]);
    }
    EXPECT_TRUE(images[0] == images[1]);
    EXPECT_EQ(boxes[0], boxes[1]);
    EXPECT_EQ(images[1].pixel(20, 8), kBackground) << "the excluded part stays";
    // Equal images could both be wrong, so one pixel is checked by itself: (10, 15) comes from
    // sheet column 4 and row 5, in tile 3.
    EXPECT_EQ(images[1].pixel(10, 15), Colour(Fill(3)));
    KeepIfFailed(images[1], "blr-paths");
}

TEST_F(BlrFileTest, AnUnknownMethodLeavesTheSheetUndrawn)
{
    // The unknown method doesn't stop the file from opening; it shows up only when tiles are to be
    // decoded.
    CBlrFile file(Write(SmallSheet(7)).c_str());
    QImage image = Canvas(24, 8);
    CDC dc(&image);
    EXPECT_EQ(file.DrawBlock(&dc, Palette(), nullptr, nullptr), CBlrFile::tilesUnreadable);
    EXPECT_TRUE(image == Canvas(24, 8));
    CRect box;
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    // No tile was drawn, so the clip region is still the whole canvas.
    EXPECT_EQ(box, CRect(0, 0, 24, 8));
}

TEST_F(BlrFileTest, WithoutAPaletteItsOwnIsUsedOrElseBlack)
{
    CBlrFile file(Write(SmallSheet()).c_str());
    QImage black = Canvas(24, 8);
    CDC blackDC(&black);
    file.DrawBlock(&blackDC, nullptr, nullptr, nullptr);
    EXPECT_EQ(black.pixel(12, 2), 0xFF000000) << "no palette at all";

    LOGPALETTE logPalette{0x300, 256, {}};
    // Pixel (12, 2) is in tile 1 and has index 11, so this one entry decides its colour. The other
    // entries stay zero.
    logPalette.palPalEntry[Fill(1)] = {0x12, 0x34, 0x56, 0};
    file.m_pPalette = std::make_unique<CPalette>();
    file.m_pPalette->CreatePalette(&logPalette);
    QImage own = Canvas(24, 8);
    CDC ownDC(&own);
    file.DrawBlock(&ownDC, nullptr, nullptr, nullptr);
    EXPECT_EQ(own.pixel(12, 2), 0xFF123456);
}

TEST_F(BlrFileTest, DamagedTilesAreLeftForWhatLiesBeneath)
{
    enum Expect { undrawn, drawnNormally, anything };
    struct Case {
        const char* what;
        Bytes data;
        std::optional<BlrSheet::Entry> entry;  // instead of the data's own
        int result;  // -1: either
        Expect tile;
    };
    // Tile 1 is the one damaged in every case below; the other five stay whole, so their pixels
    // show whether the damage spreads.
    const Bytes literals = Method3Literals(TilePixels(1));
    // The seed is fixed, so the garbage is the same in each run.
    std::mt19937 random(7);
    Bytes garbage(40);
    for (std::uint8_t& b : garbage)
        b = static_cast<std::uint8_t>(random());
    // A tile has 32 pixels. The limit tested is 2 x 32 + 64 = 128 bytes, so 129 is refused while
    // 36 bytes of literals are accepted. The entry at 1596 with size 100 would end at 1696, past
    // the file's 1632 bytes. Nine bytes give one run, 8 of the 32 pixels.
    const Case cases[] = {
        {"data beyond the file", literals, BlrSheet::Entry{0xFFFFFF00u, 36}, CBlrFile::tilesUnreadable, undrawn},
        {"size past the end", literals, BlrSheet::Entry{kSmallDataOffset + 5 * 36, 100}, CBlrFile::tilesUnreadable,
         undrawn},
        {"larger than any tile's data", Bytes(2 * 32 + 64 + 1, 0), std::nullopt, CBlrFile::tilesUnreadable, undrawn},
        {"larger than the tile, as stored literals are", literals, std::nullopt, CBlrFile::drawn, drawnNormally},
        {"cut after its first run", Bytes(literals.begin(), literals.begin() + 9), std::nullopt,
         CBlrFile::tilesUnreadable, undrawn},
        {"no data", {}, std::nullopt, CBlrFile::tilesUnreadable, undrawn},
        {"overwritten with zeros", Bytes(literals.size(), 0), std::nullopt, CBlrFile::tilesUnreadable, undrawn},
        {"garbage", garbage, std::nullopt, -1, anything},
    };
    for (const Case& c : cases) {
        BlrSheet sheet = SmallSheet();
        sheet.tiles[1] = c.data;
        if (c.entry) {
            sheet.index.clear();
            // Setting one entry means giving the whole index, so the true offsets are added up
            // first and entry 1 is replaced afterwards. The other tiles can then still be found.
            std::uint32_t offset = kSmallDataOffset;
            for (const Bytes& tile : sheet.tiles) {
                sheet.index.push_back({offset, static_cast<std::uint32_t>(tile.size())});
                offset += static_cast<std::uint32_t>(tile.size());
            }
            sheet.index[1] = *c.entry;
        }
        CBlrFile file(Write(sheet).c_str());
        QImage image = Canvas(24, 8);
        CDC dc(&image);
        const int result = file.DrawBlock(&dc, Palette(), nullptr, nullptr);
        EXPECT_TRUE(c.result < 0 || result == c.result) << c.what << ": " << result;
        EXPECT_EQ(image.pixel(4, 2), Colour(Fill(0))) << c.what << ": the other tiles are drawn";
        EXPECT_EQ(image.pixel(20, 6), Colour(Fill(5))) << c.what;
        const QRgb top = image.pixel(12, 1);
        // Rows are stored bottom-up, so the data that is cut after its first run holds this bottom
        // row. If a partly decoded tile were drawn, it would show here.
        const QRgb bottom = image.pixel(12, 3);
        switch (c.tile) {
        case undrawn: EXPECT_TRUE(top == kBackground && bottom == kBackground) << c.what; break;
        case drawnNormally: EXPECT_TRUE(top == Colour(Fill(1)) && bottom == Colour(Fill(1))) << c.what; break;
        // Random bytes may happen to decode, so neither the result nor the tile is fixed; the
        // neighbours are still checked above.
        case anything: break;
        }
    }
}

// The sample atlas's sheets (methods 3 and 4) and palette, as the program
// opens them on a fresh machine.
TEST(SampleAtlas, SheetsDrawWhollyInThePalettesColours)
{
    const CKivPaletteFile palette(KIV_SAMPLE_DIR "/Normal.pal", "Normal");
    PALETTEENTRY entries[256];
    palette.m_pPalette->GetPaletteEntries(0, 256, entries);
    // qRgb sets the alpha to opaque, as pixel() does, so the two can be compared directly.
    std::set<QRgb> colours;
    for (const PALETTEENTRY& e : entries)
        colours.insert(qRgb(e.peRed, e.peGreen, e.peBlue));
    for (const char* name : {"/BLR/J3000/P04.BLR", "/BLR/K0600/P06.BLR"}) {
        const std::string path = std::string(KIV_SAMPLE_DIR) + name;
        CBlrFile sheet(path.c_str());
        // Not filled first: the empty clip region checked below shows that every pixel was
        // covered.
        QImage image(sheet.m_nWidth, sheet.m_nHeight, QImage::Format_RGB32);
        CDC dc(&image);
        EXPECT_EQ(sheet.DrawBlock(&dc, palette.m_pPalette.get(), nullptr, nullptr), CBlrFile::drawn) << name;
        CRect box;
        EXPECT_EQ(dc.GetClipBox(&box), NULLREGION) << name;
        // Takes a sample of pixels, as a full check would look up every one of them in the set.
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 5)
                ASSERT_EQ(colours.count(image.pixel(x, y)), 1u) << name << " at " << x << "," << y;
    }
}

// The drive table of the path tests: C: a fixed drive in "disk", Q: a
// CD-ROM in "cd", N: a remote drive, X: a drive of a kind not known.
class BlrFileDriveTest : public DriveTableTest {};

TEST_F(BlrFileDriveTest, DriveKindsComeFromTheDriveTable)
{
    struct Case { const char* path; int kind; };
    // The kinds are 1 for a CD-ROM, 2 for a fixed drive, 3 for a remote one and 0 for the rest, be
    // it a drive of unknown kind or one missing from the table, such as Z:. A path with no drive
    // letter counts as fixed.
    const Case cases[] = {
        {"C:\\kiv\\data\\tokyo.blr", 2}, {"N:\\maps\\a.blr", 3}, {"Q:\\BLR\\a.blr", 1},
        {"X:\\a.blr", 0}, {"Z:\\a.blr", 0}, {"/usr/share/a.blr", 2},
    };
    for (const Case& c : cases) {
        CKivFile file;
        file.Open(c.path);
        EXPECT_EQ(file.GetDriveKind(), c.kind) << c.path;
    }
}

TEST_F(BlrFileDriveTest, TheAlternativePathServesAFileOnACdRom)
{
    std::vector<std::uint32_t> colours(256);
    // The other entries are black, so tile 1 of the disk's copy, filled with index 7, is the only
    // tile that shows a colour.
    colours[7] = 0x123456;
    m_machine.Write("disk/map.pal", AsText(PaletteFileBytes(colours)));
    const CKivPaletteFile palette("C:\\map.pal", "Map");
    m_machine.Write("cd/sheet.blr", AsText(BlrFileBytes(SmallSheet())));
    BlrSheet other = SmallSheet();
    other.tiles[1] = Method3Literals(Bytes(32, 7));  // the same file elsewhere, with other pixels
    m_machine.Write("disk/sheet.blr", AsText(BlrFileBytes(other)));

    // Two things must hold before the alternative path is used: the flag is on and the file's own
    // path is on a CD-ROM. Here the flag is on but the drive is fixed.
    CBlrFile fixed("C:\\sheet.blr");
    fixed.m_strAltPath = "Q:\\sheet.blr";
    fixed.m_bUseAltPath = TRUE;
    EXPECT_EQ(fixed.GetPath(), "C:\\sheet.blr") << "only a CD-ROM is read from elsewhere";

    CBlrFile cdrom("Q:\\sheet.blr");
    cdrom.m_strAltPath = "C:\\sheet.blr";
    EXPECT_EQ(cdrom.GetPath(), "Q:\\sheet.blr") << "the flag is off";
    cdrom.m_bUseAltPath = TRUE;
    EXPECT_EQ(cdrom.GetPath(), "C:\\sheet.blr");
    // The header and index were read on opening, but tile data are read when drawing. With the
    // original gone, they can come from nowhere but the alternative path.
    std::filesystem::remove(m_machine.Path() / "cd/sheet.blr");
    QImage image(24, 8, QImage::Format_RGB32);
    CDC dc(&image);
    EXPECT_EQ(cdrom.DrawBlock(&dc, palette.m_pPalette.get(), nullptr, nullptr), CBlrFile::drawn);
    EXPECT_EQ(image.pixel(12, 2), 0xFF123456) << "drawn from the alternative file";

    // GetPath is asked again at each drawing, so clearing the flag leads back to the deleted file.
    // The first drawing left dc's clip region empty, yet this one must throw as well: the file is
    // opened even if no tile is visible.
    cdrom.m_bUseAltPath = FALSE;
    try {
        cdrom.DrawBlock(&dc, palette.m_pPalette.get(), nullptr, nullptr);
        ADD_FAILURE() << "drew a file that is gone";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
        // The error names the path with its drive letter, not the folder that stands for the
        // drive.
        EXPECT_EQ(e.m_strFileName, "Q:\\sheet.blr");
    }
}

TEST_F(BlrFileTest, BitmapInfoDescribesOneTile)
{
    CBlrFile file(Write(SmallSheet()).c_str());
    PALETTEENTRY entries[256] = {};
    // The fourth byte holds the entry's flags. It must not reach rgbReserved, which is to be 0.
    entries[1] = {0xAA, 0xBB, 0xCC, 0x55};
    BITMAPINFO info;
    file.GetBitmapInfo(info, entries);
    const BITMAPINFOHEADER& h = info.bmiHeader;
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, 8);
    // A positive height means bottom-up rows in a DIB, which is the order the tiles are stored in.
    EXPECT_EQ(h.biHeight, 4);
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biBitCount, 8);
    EXPECT_EQ(h.biCompression, BI_RGB);
    EXPECT_EQ(h.biSizeImage, 32u);
    EXPECT_EQ(h.biXPelsPerMeter, 10000);
    EXPECT_EQ(h.biYPelsPerMeter, 10000);
    EXPECT_EQ(h.biClrUsed, 0u);
    EXPECT_EQ(info.bmiColors[1].rgbRed, 0xAA);
    EXPECT_EQ(info.bmiColors[1].rgbGreen, 0xBB);
    EXPECT_EQ(info.bmiColors[1].rgbBlue, 0xCC);
    EXPECT_EQ(info.bmiColors[1].rgbReserved, 0);
}

// Reads an object back from a record. The bytes are a copy of the caller's and, as the parameter,
// outlive both the memory file and the archive built on them.
void Load(CObject& object, Bytes bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    object.Serialize(ar);
}

TEST_F(BlrFileTest, SerializeWritesThePageImageRecord)
{
    const Bytes fileBytes = BlrFileBytes(SmallSheet());
    const std::string path = Write("page.blr", fileBytes);
    CBlrFile file(path.c_str());
    file.m_bHatch = TRUE;
    file.m_crHatch = 0x123456;

    ByteWriter expect;
    // The path has a one-byte length in front, which is enough for strings shorter than 255 bytes.
    // The size in pixels follows.
    expect.u8(static_cast<std::uint8_t>(path.size())).text(path).i32(24).i32(8);
    // Appends a stretch of the file just as it stands. The 1024 bytes from 44 to 1068 are not part
    // of the record.
    const auto part = [&](std::size_t from, std::size_t to) {
        expect.bytes().insert(expect.bytes().end(), fileBytes.begin() + static_cast<long>(from),
                              fileBytes.begin() + static_cast<long>(to));
    };
    part(0, 44);       // magic and header
    part(1068, 1368);  // info block
    part(1368, 1416);  // index
    expect.u32(1).u32(0x123456);
    const Bytes record = Archived(file);
    EXPECT_EQ(record, expect.bytes());

    // This object never opened the file itself: path, header and index all come from the record,
    // and drawing then finds the tiles through them.
    CBlrFile loaded;
    Load(loaded, record);
    EXPECT_EQ(loaded.m_strPath, path.c_str());
    EXPECT_EQ(loaded.m_nWidth, 24);
    EXPECT_EQ(loaded.m_bHatch, TRUE);
    EXPECT_EQ(loaded.m_crHatch, 0x123456u);
    EXPECT_EQ(loaded.m_pIndex[5].offset, file.m_pIndex[5].offset);
    // Saving the loaded object again must give the same bytes, so nothing is lost or changed on
    // the way.
    EXPECT_EQ(Archived(loaded), record);
    QImage fromFile = Canvas(24, 8), fromArchive = Canvas(24, 8);
    CDC fileDC(&fromFile), archiveDC(&fromArchive);
    file.DrawBlock(&fileDC, Palette(), nullptr, nullptr);
    loaded.DrawBlock(&archiveDC, Palette(), nullptr, nullptr);
    EXPECT_TRUE(fromFile == fromArchive);
}

TEST_F(BlrFileTest, AnArchiveRecordThatCannotBeRightIsRefused)
{
    const std::string path = Write(SmallSheet());
    CBlrFile file(path.c_str());
    const Bytes record = Archived(file);
    // Counted from the end, because the path at the front varies in length: 8 bytes of hatch flag
    // and colour, then 6 entries of 8 bytes. Before the index come 300 bytes of info and 36 of
    // header, after the 8 bytes of magic. A field at file offset f is thus at indexStart - 336 + f
    // - 8.
    const std::size_t indexStart = record.size() - 8 - 48;
    Bytes endless = record;
    for (std::size_t field : {20u, 24u})  // columns and rows: 2^64 entries
        for (int i = 0; i < 4; ++i)
            endless[indexStart - 300 - 36 + field - 8 + static_cast<std::size_t>(i)] = 0xFF;

    struct Case { const char* what; Bytes bytes; };
    // The first cut leaves 4 of the 8 magic bytes, the second 20 of the 48 index bytes, the third
    // 3 of the hatch flag's 4. In the last, the number of entries still fits in 64 bits, but times
    // 8 bytes it does not; it must end as a record too short, not as a small wrapped size.
    const Case cases[] = {
        {"cut in the magic", Bytes(record.begin(), record.begin() + static_cast<long>(indexStart - 340))},
        {"cut in the index", Bytes(record.begin(), record.begin() + static_cast<long>(indexStart + 20))},
        {"cut before the hatch", Bytes(record.begin(), record.end() - 5)},
        {"an index longer than any archive", endless},
    };
    for (const Case& c : cases) {
        CBlrFile loaded;
        try {
            Load(loaded, c.bytes);
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile) << c.what;
        }
    }

    // A header that came from the archive is checked against the file drawn.
    Bytes huge = record;
    for (std::size_t field : {12u, 16u}) {  // tiles of 8192 x 8192
        // 8192 is 0x2000, so setting the two low bytes is enough; the upper two are already zero.
        const std::size_t at = indexStart - 300 - 36 + field - 8;
        huge[at] = 0;
        huge[at + 1] = 0x20;
    }
    CBlrFile loaded;
    // Loading accepts these sizes, as the record alone can't disprove them. DrawBlock has the file
    // at hand: a tile of 67,108,864 pixels against 1632 bytes is refused with the file's name.
    Load(loaded, huge);
    QImage image = Canvas(24, 8);
    CDC dc(&image);
    try {
        loaded.DrawBlock(&dc, Palette(), nullptr, nullptr);
        ADD_FAILURE() << "drew with tiles larger than the file";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::generic);
        EXPECT_EQ(e.m_strFileName, path.c_str());
    }
}

TEST_F(BlrFileTest, AThousandDamagedFilesNeverBreakOut)
{
    const Bytes bases[] = {BlrFileBytes(SmallSheet(2)), BlrFileBytes(SmallSheet(3)), BlrFileBytes(SmallSheet(4))};
    // A fixed seed, so that a failing round can be repeated.
    std::mt19937 random(1102);
    int outcomes[3] = {};
    for (int round = 0; round < 1000; ++round) {
        // The rounds take turns with the three methods, so each decoder gets about a third of the
        // files.
        Bytes bytes = bases[round % 3];
        // One to three changes are made on top of each other, each to the result of the one
        // before.
        for (int n = 1 + static_cast<int>(random() % 3); n > 0; --n)
            bytes = Mutate(std::move(bytes), random);
        const std::string path = Write("mutant.blr", bytes);
        ++outcomes[static_cast<int>(ExerciseBlockImageFile(path, static_cast<std::uint32_t>(random())))];
    }
    // Each outcome must occur at least once. If every file were refused on opening, for example,
    // the rounds would say nothing about the drawing code.
    EXPECT_GT(outcomes[static_cast<int>(BlrOutcome::refused)], 0);
    EXPECT_GT(outcomes[static_cast<int>(BlrOutcome::drawn)], 0);
    EXPECT_GT(outcomes[static_cast<int>(BlrOutcome::tilesUnreadable)], 0);
}

} // namespace
