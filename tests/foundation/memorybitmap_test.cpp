/*
 * Checks bitmaps made for a device context and their conversion to DIB memory blocks, compared
 * byte for byte with blocks built by hand. Each conversion test creates a bitmap through the tool
 * and passes it to BitmapToDib with the context it was created for; the pixel tests draw through
 * its QImage in between. The conversion takes the bitmap back out of the context and returns a
 * memory handle that the test must free.
 */
#include "foundation/memorybitmap.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/palette.h"
#include "platform/win/globalmemory.h"

#include "support/bytewriter.h"

#include <gtest/gtest.h>

#include <QImage>

#include <memory>
#include <vector>

namespace {

// A palette of black, red, green, blue and then white entries.
std::unique_ptr<CPalette> MapPalette()
{
    LOGPALETTE log{};
    log.palVersion = 0x300;
    log.palNumEntries = 256;
    // White fills the table before the four colours go in, so entry 4 is the first of many equal
    // whites, the index expected for a light grey.
    for (int i = 0; i < 256; ++i)
        log.palPalEntry[i] = PALETTEENTRY{255, 255, 255, 0};
    log.palPalEntry[0] = PALETTEENTRY{0, 0, 0, 0};
    log.palPalEntry[1] = PALETTEENTRY{255, 0, 0, 0};
    log.palPalEntry[2] = PALETTEENTRY{0, 255, 0, 0};
    log.palPalEntry[3] = PALETTEENTRY{0, 0, 255, 0};
    auto palette = std::make_unique<CPalette>();
    palette->CreatePalette(&log);
    return palette;
}

// Takes over the handle: the contents are copied out, then the block is unlocked and freed, so the
// caller must not use it again. The length comes from GlobalSize, so a block with spare bytes at
// its end would fail the comparisons.
std::vector<BYTE> TakeDib(HGLOBAL block)
{
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
    std::vector<BYTE> dib(bytes, bytes + GlobalSize(block));
    GlobalUnlock(block);
    GlobalFree(block);
    return dib;
}

// Writes the 40 bytes of a BITMAPINFOHEADER: a positive height means bottom-up rows, and the zero
// after the bit count means uncompressed. Returns the same writer for chaining.
ByteWriter& InfoHeader(ByteWriter& out, int width, int height, int bits, DWORD imageSize)
{
    return out.u32(40).i32(width).i32(height).u16(1).u16(static_cast<std::uint16_t>(bits)).u32(0).u32(imageSize)
        .u32(0).u32(0).u32(0).u32(0);
}

struct MemoryBitmapTest : ::testing::Test {
    CDC screen;
    CMemoryBitmap tool;
};

} // namespace

TEST_F(MemoryBitmapTest, ACompatibleBitmapBecomesA24BitDibWithPaddedBottomUpRows)
{
    CDC memory;
    // The rectangle is 3 by 2 and does not start at the origin, yet pixels are addressed from 0,
    // 0.
    std::unique_ptr<CBitmap> bitmap(tool.Create(&screen, &memory, CRect(10, 10, 13, 12)));
    ASSERT_TRUE(bitmap);
    QImage* image = bitmap->GetImage();
    image->setPixel(0, 0, qRgb(1, 2, 3));  // top row
    image->setPixel(2, 1, qRgb(200, 100, 50));  // bottom row, last pixel

    for (const BOOL fileHeader : {FALSE, TRUE}) {
        SCOPED_TRACE(fileHeader);
        CDC band;
        // Each pass needs its own context and bitmap, because the conversion removes the bitmap
        // from the context.
        std::unique_ptr<CBitmap> copy(tool.Create(&screen, &band, CRect(0, 0, 3, 2)));
        *copy->GetImage() = *image;
        // Although 8 is passed, the expected result has 24 bits per pixel and no colour table when
        // no palette is given.
        const std::vector<BYTE> dib = TakeDib(tool.BitmapToDib(&band, copy.get(), CRect(0, 0, 3, 2), nullptr, 8,
                                                              fileHeader));
        ByteWriter expected;
        if (fileHeader)
            expected.text("BM").u32(14 + 40 + 24).u16(0).u16(0).u32(54);
        // Three pixels take 9 bytes and are padded to 12, so two rows make 24. Pixels are stored
        // blue first: qRgb(200, 100, 50) becomes 50, 100, 200.
        InfoHeader(expected, 3, 2, 24, 24);
        expected.u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(50).u8(100).u8(200).u8(0).u8(0).u8(0);  // bottom row
        expected.u8(3).u8(2).u8(1).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0);        // top row
        EXPECT_EQ(dib, expected.bytes());
        EXPECT_EQ(tool.GetColorTableSize(), 0);
        EXPECT_NE(band.GetCurrentBitmap(), copy.get()) << "the band's own bitmap goes back in";
    }
}

TEST_F(MemoryBitmapTest, An8BitSectionMapsWhatWasDrawnToItsPaletteOnlyInTheDib)
{
    const auto palette = MapPalette();
    CDC memory;
    std::unique_ptr<CBitmap> bitmap(tool.CreateDIB(nullptr, &memory, CRect(0, 0, 5, 1), palette.get()));
    ASSERT_TRUE(bitmap);
    QImage* image = bitmap->GetImage();
    // These colours are close to palette entries but equal to none, so each must go to its nearest
    // entry: red 1, green 2, blue 3 and grey 4.
    image->setPixel(0, 0, qRgb(250, 8, 8));
    image->setPixel(1, 0, qRgb(10, 240, 0));
    image->setPixel(2, 0, qRgb(0, 0, 200));
    image->setPixel(3, 0, qRgb(230, 230, 230));
    EXPECT_EQ(image->pixel(0, 0), qRgb(250, 8, 8)) << "drawing keeps the colour";

    const std::vector<BYTE> dib =
        TakeDib(tool.BitmapToDib(&memory, bitmap.get(), CRect(0, 0, 5, 1), palette.get(), 8, TRUE));
    ByteWriter expected;
    // The colour table is 256 entries of 4 bytes, 1024 in all, so the pixels begin at 54 + 1024 =
    // 1078 and the file is 1086 bytes long.
    expected.text("BM").u32(14 + 40 + 1024 + 8).u16(0).u16(0).u32(54 + 1024);
    InfoHeader(expected, 5, 1, 8, 8);
    expected.u32(0x000000).u32(0xFF0000).u32(0x00FF00).u32(0x0000FF);  // blue, green, red, 0 per entry
    for (int i = 4; i < 256; ++i)
        expected.u32(0xFFFFFF);
    expected.u8(1).u8(2).u8(3).u8(4).u8(0).u8(0).u8(0).u8(0);  // the black fifth pixel, then padding
    EXPECT_EQ(dib, expected.bytes());
    EXPECT_EQ(tool.GetColorTableSize(), 1024);
}

TEST_F(MemoryBitmapTest, EachBandGetsItsOwnBitmapBackWhateverOrderTheyAreConverted)
{
    const auto palette = MapPalette();
    CDC first;
    CDC second;
    // Both bitmaps are created before either is converted. A tool that remembered just one
    // displaced bitmap would put the second context's into the first.
    std::unique_ptr<CBitmap> firstBitmap(tool.CreateDIB(nullptr, &first, CRect(0, 0, 4, 4), palette.get()));
    std::unique_ptr<CBitmap> secondBitmap(tool.CreateDIB(nullptr, &second, CRect(0, 0, 4, 4), palette.get()));
    ASSERT_TRUE(firstBitmap && secondBitmap);
    GlobalFree(tool.BitmapToDib(&first, firstBitmap.get(), CRect(0, 0, 4, 4), palette.get(), 8, FALSE));
    GlobalFree(tool.BitmapToDib(&second, secondBitmap.get(), CRect(0, 0, 4, 4), palette.get(), 8, FALSE));
    CBitmap* firstNow = first.GetCurrentBitmap();
    CBitmap* secondNow = second.GetCurrentBitmap();
    EXPECT_NE(firstNow, firstBitmap.get());
    EXPECT_NE(secondNow, secondBitmap.get());
    EXPECT_NE(firstNow, secondNow) << "one context's bitmap never lands in the other";
    EXPECT_EQ(first.GetCurrentPalette(), nullptr) << "the palette is taken back";
}

TEST_F(MemoryBitmapTest, RefusedInputsGiveNoBitmapAndNoDib)
{
    const auto palette = MapPalette();
    CDC memory;
    EXPECT_EQ(tool.CreateDIB(nullptr, &memory, CRect(0, 0, 4, 4), nullptr), nullptr) << "a palette is required";
    CDC other;
    EXPECT_EQ(tool.Create(&screen, &other, CRect(0, 0, 0, 4)), nullptr) << "an empty rectangle";
    CDC again;
    // CreateDIB differs here: the tests above pass it a null first argument and get a bitmap.
    EXPECT_EQ(tool.Create(nullptr, &again, CRect(0, 0, 4, 4)), nullptr) << "a reference is required";
    // Nothing was ever created in this bitmap, and the refused CreateDIB call left none for the
    // context either.
    CBitmap never;
    EXPECT_EQ(tool.BitmapToDib(&memory, &never, CRect(0, 0, 4, 4), nullptr, 8, FALSE), HGLOBAL{0});
}
