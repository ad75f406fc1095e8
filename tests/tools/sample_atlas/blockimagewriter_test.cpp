/*
 * Writes small map sheets and a palette to a temporary folder and checks the files byte by byte at
 * fixed offsets. Tiles are found through the table in the file, decoded with the decoder for their
 * method and compared with the pixels they came from. Further tests cover the sharing of equal
 * tiles, the conversion between pixels and paper size, and the input the writer refuses.
 */
#include "blockimagewriter.h"
#include "palettewriter.h"
#include "support/tempfolder.h"
#include "tiledecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

// Values are stored low byte first, so the loop starts at the highest: 10 27 00 00 reads as
// 0x2710, or 10000. The unsigned cast keeps bytes from 0x80 up from being sign-extended over the
// others.
DWORD U32(const std::string& bytes, size_t offset)
{
    DWORD value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

// Turns micrometres of paper back into pixels, dropping the fraction: 30000 at 10000 pixels per
// metre gives 300, but 29999 gives 299.
int SystemSheetPixels(DWORD paper, DWORD pixelsPerMetre)
{
    return static_cast<int>(std::trunc(static_cast<double>(paper) * pixelsPerMetre * 1e-6));
}

// 300 x 260 pixels: two by two tiles, the right and bottom ones partly
// outside the sheet. Each pixel's index tells where it lies.
CBlockImage SmallSheet(DWORD method)
{
    CBlockImage sheet;
    sheet.title = "\x93\x8c\x8b\x9e";  // 東京 in CP932
    sheet.width = 300;
    sheet.height = 260;
    sheet.pixelsPerMetre = 10000;
    sheet.paperWidth = PaperMicrometres(sheet.width, sheet.pixelsPerMetre);
    sheet.paperHeight = PaperMicrometres(sheet.height, sheet.pixelsPerMetre);
    sheet.scale = 30000;
    sheet.originLatitude = 128448000;
    // A negative longitude shows that the sign survives in the unsigned field, where -1 is
    // expected as 0xFFFFFFFF.
    sheet.originLongitude = -1;
    sheet.rotation = 1500;
    sheet.method = method;
    sheet.pixels.resize(300 * 260);
    // The index changes every 50 columns and every 100 rows, so a shifted or flipped tile shows
    // up: x 120, y 210 gives 1 + 2 + 20 = 23. Columns from 280 on hold 99.
    for (int y = 0; y < sheet.height; ++y)
        for (int x = 0; x < sheet.width; ++x)
            sheet.pixels[y * 300 + x] = static_cast<BYTE>(x < 280 ? 1 + (x / 50) + 10 * (y / 100) : 99);
    return sheet;
}

TEST(BlockImageWriter, WritesTheLayoutOfTheFormat)
{
    for (const DWORD method : {3u, 4u}) {
        SCOPED_TRACE(method);
        TempFolder folder;
        const CBlockImage sheet = SmallSheet(method);
        WriteBlockImageFile(folder / "sheet.blr", sheet, NormalColouring());
        const std::string bytes = folder.Read("sheet.blr");
        // The front matter takes 1368 bytes, and the table after it has 8 bytes for each of the
        // four tiles. Checking the length first keeps the reads below inside the string.
        ASSERT_GT(bytes.size(), 1368u + 4 * 8);

        EXPECT_EQ("KORUKIVB", bytes.substr(0, 8));
        EXPECT_EQ(256u, U32(bytes, 12));
        EXPECT_EQ(256u, U32(bytes, 16));
        EXPECT_EQ(2u, U32(bytes, 20));  // columns
        EXPECT_EQ(2u, U32(bytes, 24));  // rows
        EXPECT_EQ(method, U32(bytes, 32));
        EXPECT_EQ(10000u, U32(bytes, 36));
        // Palette entries start at byte 44 and take four bytes each, in the order blue, green,
        // red, zero.
        const COLORREF land = NormalColouring()[colourLand];
        EXPECT_EQ(GetBValue(land), static_cast<BYTE>(bytes[44 + 4 * colourLand]));
        EXPECT_EQ(GetGValue(land), static_cast<BYTE>(bytes[44 + 4 * colourLand + 1]));
        EXPECT_EQ(GetRValue(land), static_cast<BYTE>(bytes[44 + 4 * colourLand + 2]));
        EXPECT_EQ(0, bytes[44 + 4 * colourLand + 3]);
        EXPECT_EQ(std::string("\x93\x8c\x8b\x9e") + '\0', bytes.substr(1072, 5));
        EXPECT_EQ(300, SystemSheetPixels(U32(bytes, 1328), U32(bytes, 36)));
        EXPECT_EQ(260, SystemSheetPixels(U32(bytes, 1332), U32(bytes, 36)));
        EXPECT_EQ(30000u, U32(bytes, 1336));
        EXPECT_EQ(128448000u, U32(bytes, 1344));
        EXPECT_EQ(0xFFFFFFFFu, U32(bytes, 1348));
        EXPECT_EQ(1500u, U32(bytes, 1352));

        // Every tile decodes to the sheet's pixels, rows bottom-up, index 0
        // beyond the sheet.
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 2; ++column) {
                SCOPED_TRACE(testing::Message() << "tile " << row << ", " << column);
                // Table entries run along each row of tiles, an offset from the start of the file
                // followed by a size. The tile in row 1, column 0 has its entry at 1368 + 2 * 8 =
                // 1384.
                const size_t entry = 1368 + (row * 2 + column) * 8;
                const DWORD offset = U32(bytes, entry);
                const DWORD size = U32(bytes, entry + 4);
                ASSERT_LE(size_t{offset} + size, bytes.size());
                const std::vector<std::uint8_t> data(bytes.begin() + offset, bytes.begin() + offset + size);
                const auto tile = method == 3 ? DecodeMethod3(data) : DecodeMethod4(data, 256 * 256);
                ASSERT_TRUE(tile.has_value());
                ASSERT_EQ(256u * 256, tile->size());
                for (int line = 0; line < 256; ++line) {
                    for (int x = 0; x < 256; ++x) {
                        const int sheetX = column * 256 + x;
                        const int sheetY = row * 256 + 255 - line;
                        const BYTE expect = sheetX < 300 && sheetY < 260 ? sheet.pixels[sheetY * 300 + sheetX] : 0;
                        ASSERT_EQ(expect, (*tile)[line * 256 + x]) << "x " << sheetX << " y " << sheetY;
                    }
                }
            }
        }
    }
}

TEST(BlockImageWriter, StoresTilesThatEncodeAlikeOnce)
{
    TempFolder folder;
    CBlockImage sheet = SmallSheet(4);
    sheet.width = 512;
    sheet.height = 256;
    // The paper size has to follow the new width and height, since the writer refuses a sheet
    // whose paper does not give its pixel size.
    sheet.paperWidth = PaperMicrometres(512, 10000);
    sheet.paperHeight = PaperMicrometres(256, 10000);
    sheet.pixels.assign(512 * 256, 5);
    WriteBlockImageFile(folder / "flat.blr", sheet, NormalColouring());
    const std::string bytes = folder.Read("flat.blr");
    // Both entries point to the same data, so the file ends after the front matter, two entries of
    // 8 bytes and one tile.
    EXPECT_EQ(U32(bytes, 1368), U32(bytes, 1376));
    EXPECT_EQ(U32(bytes, 1372), U32(bytes, 1380));
    EXPECT_EQ(1368u + 16 + U32(bytes, 1372), bytes.size());
}

TEST(BlockImageWriter, PaperSizeGivesTheSheetSizeBackExactly)
{
    for (const int pixels : {1, 255, 256, 2048, 2560, 4097})
        for (const DWORD pixelsPerMetre : {10000u, 3937u, 11811u}) {
            SCOPED_TRACE(testing::Message() << pixels << " at " << pixelsPerMetre);
            // The paper size must be the smallest that still yields the pixel count. For 256
            // pixels at 3937 per metre that is 65025, giving 256.003, as 65024 gives 255.9995 and
            // would lose a pixel.
            const DWORD paper = PaperMicrometres(pixels, pixelsPerMetre);
            EXPECT_EQ(pixels, SystemSheetPixels(paper, pixelsPerMetre));
            EXPECT_EQ(pixels - 1, SystemSheetPixels(paper - 1, pixelsPerMetre));
        }
}

TEST(BlockImageWriter, RefusesWhatTheFormatCannotHoldAndKeepsTheOldFile)
{
    TempFolder folder;
    folder.Write("sheet.blr", "old");
    CBlockImage method2 = SmallSheet(2);
    CBlockImage longTitle = SmallSheet(4);
    // The title field runs from byte 1072 to 1327, so 256 characters would leave no room for the
    // closing zero.
    longTitle.title.assign(256, 'x');
    CBlockImage wrongPaper = SmallSheet(4);
    // One micrometre less makes the sheet 299 pixels wide when read back, which no longer agrees
    // with its width of 300.
    wrongPaper.paperWidth -= 1;
    CBlockImage shortPixels = SmallSheet(4);
    shortPixels.pixels.pop_back();
    for (const CBlockImage* sheet : {&method2, &longTitle, &wrongPaper, &shortPixels})
        EXPECT_THROW(WriteBlockImageFile(folder / "sheet.blr", *sheet, NormalColouring()), std::runtime_error);
    // Four refused writes to this path must leave the earlier content in place.
    EXPECT_EQ("old", folder.Read("sheet.blr"));
    EXPECT_THROW(WriteBlockImageFile(folder / "missing/sheet.blr", SmallSheet(4), NormalColouring()),
                 std::runtime_error);
}

TEST(PaletteWriter, WritesTheFrontMatterOfAPaletteFile)
{
    TempFolder folder;
    WritePaletteFile(folder / "night.pal", NightColouring());
    const std::string bytes = folder.Read("night.pal");
    ASSERT_EQ(1368u, bytes.size());
    EXPECT_EQ("KORUPAL1", bytes.substr(0, 8));
    EXPECT_EQ(std::string(36, '\0'), bytes.substr(8, 36));
    for (size_t index = 0; index < 256; ++index) {
        const COLORREF colour = NightColouring()[index];
        const std::string entry{static_cast<char>(GetBValue(colour)), static_cast<char>(GetGValue(colour)),
                                static_cast<char>(GetRValue(colour)), '\0'};
        ASSERT_EQ(entry, bytes.substr(44 + index * 4, 4)) << index;
    }
    // The 256 entries end at 44 + 1024 = 1068, and the remaining 300 bytes up to 1368 are zero.
    EXPECT_EQ(std::string(300, '\0'), bytes.substr(1068));
}

} // namespace
