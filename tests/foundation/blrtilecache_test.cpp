// The cache of tiles that drawing decoded: a sheet drawn again looks the
// same whether its tiles come from the file, from the pixels kept or from
// their pictures; a file written anew shows its new pixels; a palette
// switch its new colours; and the cache keeps within its bytes.

#include "foundation/blrfile.h"
#include "foundation/blrtilecache.h"
#include "platform/core/rect.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/palette.h"
#include "support/kivfiles.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <QImage>

#include <memory>
#include <set>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr QRgb kBackground = 0xFF0A0B0C;
constexpr int kTile = 8;

// A sheet of 2 x 2 tiles of 8 x 8, each of one index but for its top row,
// stored as literals, so that other indices take the same bytes.
std::string SheetBytes(int base)
{
    BlrSheet sheet;
    sheet.tileWidth = sheet.tileHeight = kTile;
    sheet.columns = sheet.rows = 2;
    sheet.paperWidth = sheet.paperHeight = 1600;
    for (int tile = 0; tile < 4; ++tile) {
        Bytes topDown(kTile * kTile, static_cast<std::uint8_t>(base + tile));
        for (int x = 0; x < kTile; ++x)
            topDown[static_cast<size_t>(x)] = static_cast<std::uint8_t>(base + 10 + tile);
        sheet.tiles.push_back(Method3Literals(BottomUp(topDown, kTile)));
    }
    return AsText(BlrFileBytes(sheet));
}

std::unique_ptr<CPalette> Palette(int shift)
{
    LOGPALETTE logPalette{0x300, 256, {}};
    for (int i = 0; i < 256; ++i)
        logPalette.palPalEntry[i] = {static_cast<BYTE>(i), static_cast<BYTE>((i + shift) & 0xFF), 7, 0};
    auto palette = std::make_unique<CPalette>();
    palette->CreatePalette(&logPalette);
    return palette;
}

QRgb Colour(int index, int shift)
{
    return qRgb(index, (index + shift) & 0xFF, 7);
}

// The sheet drawn stretched, with a hole in the clip region and hatched
// (hatch lines where (x - 2) + (y - 3) is 7 modulo 8).
QImage Draw(CBlrFile& file, CPalette* palette, BOOL viaPicture)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(kBackground);
    CDC dc(&image);
    dc.ExcludeClipRect(20, 10, 24, 14);
    file.m_bViaDibSection = viaPicture;
    file.m_bHatch = TRUE;
    file.m_crHatch = RGB(0x01, 0x02, 0x04);
    const CRect dest(2, 3, 39, 28);
    EXPECT_EQ(file.DrawBlock(&dc, palette, &dest, nullptr), CBlrFile::drawn);
    return image;
}

class BlrTileCacheTest : public ::testing::Test {
protected:
    void SetUp() override { CBlrTileCache::Get().Clear(); }
    void TearDown() override { CBlrTileCache::Get().Clear(); }

    TempFolder m_folder;
};

TEST_F(BlrTileCacheTest, ASheetDrawnAgainLooksTheSame)
{
    m_folder.Write("sheet.blr", SheetBytes(20));
    CBlrFile file((m_folder / "sheet.blr").c_str());
    const auto palette = Palette(0);
    const QImage straight = Draw(file, palette.get(), FALSE);
    EXPECT_EQ(CBlrTileCache::Get().GetSize(), 0u) << "drawing straight keeps nothing";
    EXPECT_EQ(straight.pixel(11, 10), Colour(20, 0));

    // From the file, then from the pixels kept, then from the pictures.
    size_t held = 0;
    for (int drawing = 0; drawing < 3; ++drawing) {
        SCOPED_TRACE(drawing);
        EXPECT_TRUE(Draw(file, palette.get(), TRUE) == straight);
        EXPECT_GE(CBlrTileCache::Get().GetSize(), held);
        if (drawing < 2) {
            EXPECT_GT(CBlrTileCache::Get().GetSize(), held) << "pixels kept, then pictures";
        }
        held = CBlrTileCache::Get().GetSize();
    }
}

TEST_F(BlrTileCacheTest, NewBytesAndNewColoursAreNeverTakenForOld)
{
    m_folder.Write("sheet.blr", SheetBytes(20));
    CBlrFile file((m_folder / "sheet.blr").c_str());
    const auto palette = Palette(0);
    for (int drawing = 0; drawing < 2; ++drawing)
        Draw(file, palette.get(), TRUE);

    // The same path, the same sizes and offsets, other pixels.
    m_folder.Write("sheet.blr", SheetBytes(60));
    const QImage rewritten = Draw(file, palette.get(), TRUE);
    EXPECT_EQ(rewritten.pixel(11, 10), Colour(60, 0));
    EXPECT_TRUE(rewritten == Draw(file, palette.get(), FALSE));

    const auto night = Palette(100);
    const QImage switched = Draw(file, night.get(), TRUE);
    EXPECT_EQ(switched.pixel(11, 10), Colour(60, 100));
    EXPECT_TRUE(switched == Draw(file, night.get(), FALSE));
    EXPECT_TRUE(Draw(file, palette.get(), TRUE) == rewritten) << "the first colours again";
}

TEST_F(BlrTileCacheTest, TheCacheKeepsWithinItsBytes)
{
    // Pixels of 64 bytes for tiles of 2 bytes each: 66 bytes a tile, and a
    // picture of 256 bytes.
    CBlrTileCache cache(400);
    const BYTE data[3][2] = {{1, 2}, {3, 4}, {5, 6}};
    const auto tile = [&](int i) { return CBlrTileCache::Tile{data[i], 2, 3, 8, 8}; };
    const auto pixels = std::make_shared<const CBlrTileCache::Pixels>(64, BYTE{9});
    const CBlrTileCache::Colours colours{};
    const int colouring = cache.ColouringOf(colours);

    EXPECT_EQ(cache.Find(tile(0), colouring).pixels, nullptr);
    auto picture = std::make_shared<CBitmap>();
    ASSERT_TRUE(picture->CreateCompatibleBitmap(nullptr, 8, 8));
    cache.AddPicture(tile(0), colouring, picture);
    EXPECT_EQ(cache.Find(tile(0), colouring).picture, nullptr) << "a picture only of pixels held";

    for (int i = 0; i < 3; ++i)
        cache.AddPixels(tile(i), pixels);
    EXPECT_EQ(cache.GetSize(), 3 * 66u);
    // The picture makes room: the tile used longest ago goes.
    cache.Find(tile(0), colouring);
    cache.AddPicture(tile(0), colouring, picture);
    EXPECT_EQ(cache.Find(tile(0), colouring).picture, picture);
    EXPECT_NE(cache.Find(tile(0), colouring).pixels, nullptr);
    EXPECT_EQ(cache.Find(tile(1), colouring).pixels, nullptr);
    EXPECT_NE(cache.Find(tile(2), colouring).pixels, nullptr);
    EXPECT_EQ(cache.GetSize(), 2 * 66u + 256u);

    // A tile whose pictures would not fit beside nothing keeps its pixels only.
    CBlrTileCache small(100);
    small.AddPixels(tile(0), pixels);
    small.AddPicture(tile(0), colouring, picture);
    EXPECT_EQ(small.Find(tile(0), colouring).picture, nullptr);
    EXPECT_EQ(small.GetSize(), 66u);

    const BYTE other[2] = {1, 3};
    EXPECT_EQ(cache.Find(CBlrTileCache::Tile{other, 2, 3, 8, 8}, colouring).pixels, nullptr) << "bytes compared";
    EXPECT_EQ(cache.Find(CBlrTileCache::Tile{data[0], 2, 4, 8, 8}, colouring).pixels, nullptr) << "and the method";
}

TEST_F(BlrTileCacheTest, EachColouringHasANumberOfItsOwn)
{
    CBlrTileCache cache(1 << 20);
    CBlrTileCache::Colours colours{};
    const int first = cache.ColouringOf(colours);
    EXPECT_EQ(cache.ColouringOf(colours), first);
    std::set<int> numbers{first};
    for (DWORD i = 1; i < 40; ++i) {
        colours[0] = i;
        numbers.insert(cache.ColouringOf(colours));
    }
    EXPECT_EQ(numbers.size(), 40u) << "never given again, also after the cache started over";
}

} // namespace
