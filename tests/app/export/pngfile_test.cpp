// The handheld's PNG pieces: an 8-bit bitmap, spelled out from its layout
// (rows bottom-up, each padded to 4 bytes), read back by an independent PNG
// reader as an indexed picture with the same colours, row for row.

#include "app/export/pngfile.h"

#include "support/bytewriter.h"
#include "support/namedpipe.h"
#include "support/tempfolder.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <string>

namespace {

// A packed 8-bit bitmap of 3 x 2 pixels (one byte of padding a row) with
// three colours, or of the bit count given.
std::vector<std::uint8_t> SmallDib(std::uint16_t bitCount = 8)
{
    ByteWriter dib;
    dib.u32(40).i32(3).i32(2).u16(1).u16(bitCount).u32(0).u32(0).u32(0).u32(0).u32(3).u32(0);
    dib.u8(0x00).u8(0x00).u8(0xFF).u8(0);  // 0: red (blue, green, red, 0)
    dib.u8(0x00).u8(0xFF).u8(0x00).u8(0);  // 1: green
    dib.u8(0xFF).u8(0x00).u8(0x00).u8(0);  // 2: blue
    dib.u8(2).u8(2).u8(1).u8(0xEE);        // bottom row
    dib.u8(0).u8(1).u8(2).u8(0xEE);        // top row
    return dib.bytes();
}

TEST(PngFileTest, AnIndexedBitmapIsReadBackWithItsColoursTopRowFirst)
{
    const TempFolder folder;
    const std::string path = (folder.Path() / "zmap0000.png").string();
    ASSERT_TRUE(WriteDibAsPng(SmallDib().data(), path));
    const QImage image(QString::fromStdString(path));
    ASSERT_EQ(image.format(), QImage::Format_Indexed8);
    ASSERT_EQ(image.size(), QSize(3, 2));
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255);
    const QRgb expected[2][3] = {{red, green, blue}, {blue, blue, green}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(image.pixel(x, y), expected[y][x]) << x << "," << y;
}

TEST(PngFileTest, OnlyAnEightBitBitmapIsWritten)
{
    const TempFolder folder;
    const std::string path = (folder.Path() / "zmap0000.png").string();
    EXPECT_FALSE(WriteDibAsPng(SmallDib(24).data(), path));
    EXPECT_FALSE(WriteDibAsPng(nullptr, path));
    // A file that cannot be made.
    EXPECT_FALSE(WriteDibAsPng(SmallDib().data(), (folder.Path() / "none" / "zmap0000.png").string()));
}

// A pipe where a piece should go, named or through a link, is no file of
// the export's: the piece is not written, at once, and the pipe stays.
TEST(PngFileTest, APipeInThePiecesPlaceIsLeftAsItIs)
{
    const TempFolder folder;
    const NamedPipe pipe(folder.Path() / "zmap0000.png");
    ASSERT_TRUE(pipe.Made());
    std::filesystem::create_symlink("zmap0000.png", folder.Path() / "zmap0001.png");
    for (const char* name : {"zmap0000.png", "zmap0001.png"})
        EXPECT_FALSE(WriteDibAsPng(SmallDib().data(), (folder.Path() / name).string())) << name;
    EXPECT_FALSE(pipe.HadToFree()) << "the write waited on the pipe";
    EXPECT_TRUE(pipe.StillAPipe());
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"zmap0000.png", "zmap0001.png"}));
}

} // namespace
