// Device-independent bitmaps read as their headers say: every form gives
// the same picture, whether it is made whole or drawn by either form of
// StretchDIBits; run-length codes fill the rows they name; a header that
// disagrees with its bytes is refused before a pixel is read.

#include "platform/gdi/dc.h"
#include "platform/gdi/packeddib.h"

#include "support/bmpbytes.h"
#include "support/bytewriter.h"
#include "support/imagecheck.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using platform::gdi::CDibPixels;
using platform::gdi::ReadPackedDibLayout;
using Bytes = std::vector<std::uint8_t>;

constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGreen = 0xFF00FF00;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
// The canvas colour occurs in no test picture, so a pixel left undrawn cannot pass for a drawn
// one.
constexpr QRgb kCanvas = 0xFF102030;

// The first row sets the width, so there must be at least one row and none may be shorter than the
// first.
QImage ImageOf(const std::vector<std::vector<QRgb>>& rows)
{
    QImage image(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, rows[static_cast<size_t>(y)][static_cast<size_t>(x)]);
    return image;
}

// The picture of a packed bitmap as each reader gives it: made whole,
// drawn with the bytes' sizes, and drawn as the old platform's callers
// draw, from the header and the rows apart. Empty when it is refused.
struct Readings {
    QImage whole;
    QImage drawn;
    QImage drawnApart;
};

// On refusal the three images stay null and so differ from any expected picture, which makes the
// caller's comparisons fail.
Readings Read(const Bytes& dib)
{
    Readings readings;
    CDibPixels pixels;
    if (!pixels.OpenPacked(dib.data(), dib.size()))
        return readings;
    readings.whole = pixels.ToImage();
    const int width = pixels.Width();
    const int height = pixels.Height();
    readings.drawn = QImage(width, height, QImage::Format_RGB32);
    readings.drawn.fill(kCanvas);
    // Copied before the first drawing, so the second reading starts from the bare canvas and
    // cannot inherit pixels from the first.
    readings.drawnApart = readings.drawn;
    CDC dc(&readings.drawn);
    EXPECT_EQ(dc.StretchDIBits(0, 0, width, height, 0, 0, width, height, pixels, SRCCOPY), height);
    CDC apart(&readings.drawnApart);
    // This form gets no byte count: it takes the rows from bitsOffset, past the header and the
    // colour table or masks, and the header from the start of the same bytes.
    EXPECT_EQ(apart.StretchDIBits(0, 0, width, height, 0, 0, width, height, dib.data() + pixels.Layout().bitsOffset,
                                  reinterpret_cast<const BITMAPINFO*>(dib.data()), DIB_RGB_COLORS, SRCCOPY),
              height);
    return readings;
}

// A 40-byte (or longer) header: width, height, bit count, compression,
// image size and colours used; the other fields 0.
ByteWriter Header(std::uint32_t size, std::int32_t width, std::int32_t height, std::uint16_t bits,
                  std::uint32_t compression, std::uint32_t imageSize = 0, std::uint32_t coloursUsed = 0)
{
    // The fields written add up to 40 bytes. For a longer header the caller appends the rest, and
    // colour table, masks and pixels follow in that order.
    ByteWriter dib;
    dib.u32(size).i32(width).i32(height).u16(1).u16(bits).u32(compression).u32(imageSize).i32(0).i32(0);
    dib.u32(coloursUsed).u32(0);
    return dib;
}

// The colour table white, red, green, blue.
ByteWriter& FourColours(ByteWriter& dib)
{
    // An entry is stored as blue, green, red and a zero byte, so 0xFF0000 written low byte first
    // is red. The same writer is returned so that calls can be chained.
    return dib.u32(0xFFFFFF).u32(0xFF0000).u32(0x00FF00).u32(0x0000FF);
}

// 2 x 2: red, green over blue, white; each form spelled out.
const QImage& RedGreenBlueWhite()
{
    static const QImage image = ImageOf({{kRed, kGreen}, {kBlue, kWhite}});
    return image;
}

struct SpelledForm {
    const char* name;
    Bytes dib;
};

// The forms are bottom-up unless the height is negative, so their bytes begin with the lower row:
// blue, white, then red, green.
std::vector<SpelledForm> SpelledForms()
{
    std::vector<SpelledForm> forms;
    {
        // Without masks the colours take five bits each: 0x001F is blue, 0x03E0 green and 0x7C00
        // red. Two pixels fill 4 bytes, so the rows need no padding.
        ByteWriter dib = Header(40, 2, 2, 16, BI_RGB);  // 5 bits a colour
        dib.u16(0x001F).u16(0x7FFF).u16(0x7C00).u16(0x03E0);
        forms.push_back({"16 bits", dib.bytes()});
    }
    {
        ByteWriter dib = Header(40, 2, 2, 16, BI_BITFIELDS);
        dib.u32(0xF800).u32(0x07E0).u32(0x001F);  // 5, 6 and 5 bits
        dib.u16(0x001F).u16(0xFFFF).u16(0xF800).u16(0x07E0);
        forms.push_back({"16 bits with masks after the header", dib.bytes()});
    }
    {
        ByteWriter dib = Header(108, 2, 2, 16, BI_BITFIELDS);
        // The header so far has 40 bytes and the masks bring it to 52; zeros fill the remaining
        // 56. Here the masks belong to the header, so the pixels start at byte 108.
        dib.u32(0xF800).u32(0x07E0).u32(0x001F).repeat(0, 108 - 52);
        dib.u16(0x001F).u16(0xFFFF).u16(0xF800).u16(0x07E0);
        forms.push_back({"16 bits with masks in a 108-byte header", dib.bytes()});
    }
    {
        ByteWriter dib = Header(40, 2, 2, 32, BI_RGB);
        dib.u32(0x0000FF).u32(0xFFFFFF).u32(0xFF0000).u32(0x00FF00);
        forms.push_back({"32 bits", dib.bytes()});
    }
    {
        // The negative height puts the top row first, and the masks swap red and blue, so the
        // first value 0x0000FF means red.
        ByteWriter dib = Header(40, 2, -2, 32, BI_BITFIELDS);
        dib.u32(0x000000FF).u32(0x0000FF00).u32(0x00FF0000);  // red in the lowest byte
        dib.u32(0x0000FF).u32(0x00FF00).u32(0xFF0000).u32(0xFFFFFF);
        forms.push_back({"32 bits with masks, top-down", dib.bytes()});
    }
    {
        ByteWriter dib;
        // This short header has no field for the number of colours used, so the table must have
        // all 256 entries: four real ones and 252 of zeros. Each row is two indices padded to 4
        // bytes.
        dib.u32(16).u32(2).u32(2).u16(1).u16(8);
        FourColours(dib).repeat(0, 252 * 4);
        dib.u8(3).u8(0).u16(0).u8(1).u8(2).u16(0);
        forms.push_back({"16-byte header", dib.bytes()});
    }
    {
        // The image size of 12 covers the two coded rows of 6 bytes each. A pair is a count and an
        // index; a count of 0 introduces a code, 0 for the end of a row and 1 for the end of the
        // bitmap.
        ByteWriter dib = Header(40, 2, 2, 8, BI_RLE8, 12, 4);
        FourColours(dib);
        dib.u8(1).u8(3).u8(1).u8(0).u8(0).u8(0);  // blue, white; end of the row
        dib.u8(1).u8(1).u8(1).u8(2).u8(0).u8(1);  // red, green; end of the bitmap
        forms.push_back({"8-bit runs", dib.bytes()});
    }
    {
        ByteWriter dib = Header(40, 2, 2, 4, BI_RLE4, 8, 4);
        FourColours(dib);
        // A 4-bit run alternates between the two halves of its byte, high half first: 0x30 over
        // two pixels gives index 3, then 0.
        dib.u8(2).u8(0x30).u8(0).u8(0);  // blue and white by turns
        dib.u8(2).u8(0x12).u8(0).u8(1);
        forms.push_back({"4-bit runs", dib.bytes()});
    }
    return forms;
}

TEST(PackedDib, EveryFormGivesThePictureWhereverItIsRead)
{
    // 5 x 3: rows of every bit count end in padding.
    for (const bmptest::DibForm& form : bmptest::EveryForm()) {
        bmptest::Picture picture;
        picture.width = 5;
        picture.height = 3;
        // One bit can tell just two colours apart, so that form gets a shorter table.
        picture.colours = form.bitCount == 1 ? std::vector<QRgb>{kWhite, kRed}
                                             : std::vector<QRgb>{kWhite, kRed, kGreen, kBlue, kBlack};
        const int count = static_cast<int>(picture.colours.size());
        // With five colours each row starts two further on: 0 1 2 3 4, then 2 3 4 0 1, then 4 0 1
        // 2 3. Rows in the wrong order would therefore show.
        picture.index = [count](int x, int y) { return (x + 2 * y) % count; };
        QImage expected(5, 3, QImage::Format_RGB32);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                expected.setPixel(x, y, picture.ColourAt(x, y));
        const std::string what = std::string(form.name) + ", " + std::to_string(form.bitCount) + " bits";
        const Readings read = Read(bmptest::PackedDib(picture, form));
        EXPECT_EQ(read.whole, expected) << what;
        EXPECT_EQ(read.drawn, expected) << what;
        EXPECT_EQ(read.drawnApart, expected) << what;
    }
    for (const SpelledForm& form : SpelledForms()) {
        const Readings read = Read(form.dib);
        EXPECT_EQ(read.whole, RedGreenBlueWhite()) << form.name;
        EXPECT_EQ(read.drawn, RedGreenBlueWhite()) << form.name;
        EXPECT_EQ(read.drawnApart, RedGreenBlueWhite()) << form.name;
    }
}

// Indices 4 x 3 in 8-bit runs (0 white, 1 red, 2 green, 3 blue), top row
// first: '.' white, 'r', 'g', 'b'.
std::vector<std::string> Unpacked(const Bytes& runs, std::uint32_t compression = BI_RLE8)
{
    ByteWriter dib = Header(40, 4, 3, compression == BI_RLE8 ? 8 : 4, compression,
                            static_cast<std::uint32_t>(runs.size()), 4);
    // The colour table has to come before the runs. C++17 evaluates the object of a call before
    // its arguments, so end() is taken after the table has been written.
    FourColours(dib).bytes().insert(dib.bytes().end(), runs.begin(), runs.end());
    CDibPixels pixels;
    // A single row with this word cannot equal the three rows a case expects, so a refusal shows
    // up as a readable mismatch.
    if (!pixels.OpenPacked(dib.bytes().data(), dib.bytes().size()))
        return {"refused"};
    const QImage image = pixels.ToImage();
    std::vector<std::string> rows;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            row += pixel == kRed ? 'r' : pixel == kGreen ? 'g' : pixel == kBlue ? 'b' : pixel == kWhite ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(PackedDib, RunsFillTheRowsTheyName)
{
    struct Case {
        const char* what;
        Bytes runs;
        std::uint32_t compression;
        std::vector<std::string> rows;
    };
    // Runs fill from the bottom row, which is listed last, and pixels never reached stay index 0,
    // white. In the jump case one red pixel leaves the position at column 1; the jump adds 2
    // columns and 1 row, so blue lands in column 3 of the middle row. Where the data ends early,
    // three indices are announced but two are there, and those two are kept. In the last case five
    // indices take three bytes plus one of padding; the fifth, and the run after it, fall past
    // column 4 and are dropped.
    const Case cases[] = {
        {"runs, the end of a row, the end of the bitmap", {2, 1, 2, 2, 0, 0, 4, 3, 0, 1}, BI_RLE8,
         {"....", "bbbb", "rrgg"}},
        {"a jump right and up", {1, 1, 0, 2, 2, 1, 1, 3, 0, 1}, BI_RLE8, {"....", "...b", "r..."}},
        {"indices one by one, padded to a 16-bit boundary", {0, 3, 1, 2, 3, 0, 1, 2, 0, 1}, BI_RLE8,
         {"....", "....", "rgbg"}},
        {"a run past the row's end is cut", {9, 2, 0, 0, 1, 3, 0, 1}, BI_RLE8, {"....", "b...", "gggg"}},
        {"rows past the top are left out", {0, 2, 0, 9, 4, 1}, BI_RLE8, {"....", "....", "...."}},
        {"data ending early ends the bitmap", {4, 1, 0, 0, 0, 3, 2, 3}, BI_RLE8, {"....", "gb..", "rrrr"}},
        {"a jump cut short ends it too", {1, 2, 0, 2, 1}, BI_RLE8, {"....", "....", "g..."}},
        {"4-bit runs by turns", {3, 0x12, 0, 0, 4, 0x30, 0, 1}, BI_RLE4, {"....", "b.b.", "rgr."}},
        {"4-bit indices one by one", {0, 3, 0x12, 0x30, 0, 1}, BI_RLE4, {"....", "....", "rgb."}},
        {"4-bit indices padded to 16 bits", {0, 5, 0x12, 0x31, 0x20, 0, 2, 0x33, 0, 1}, BI_RLE4,
         {"....", "....", "rgbr"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Unpacked(c.runs, c.compression), c.rows) << c.what;
}

TEST(PackedDib, AHeaderThatDisagreesWithItsBytesIsRefused)
{
    // The size allows for the colour table and two rows of 4 bytes. For 3 x 2 with 2 colours that
    // is 40 + 8 + 8 = 56 bytes, with nothing to spare.
    const auto eightBit = [](std::int32_t width, std::int32_t height, std::uint32_t used) {
        ByteWriter dib = Header(40, width, height, 8, BI_RGB, 0, used);
        dib.repeat(0, 4 * (used ? used : 256) + 4 * 2);
        return dib.bytes();
    };
    const Bytes sound = eightBit(3, 2, 2);
    // Overwrites four bytes, low byte first, in a copy. At offset 12 that covers planes and bit
    // count, so 0x00070001 means 1 plane and 7 bits; at offset 14 it covers the bit count and the
    // low half of the compression, so 0x00010004 means 4 bits with 8-bit runs.
    const auto changed = [&](size_t at, std::uint32_t value, Bytes dib) {
        for (int i = 0; i < 4; ++i)
            dib[at + static_cast<size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
        return dib;
    };
    const auto cut = [](Bytes dib, size_t bytes) {
        dib.resize(dib.size() - bytes);
        return dib;
    };
    ByteWriter core;
    // The 12-byte header has 16-bit sizes and a table of 256 entries of 3 bytes, with no field to
    // shorten it.
    core.u32(12).u16(3).u16(2).u16(1).u16(8).repeat(0, 3 * 256 + 4 * 2);
    ByteWriter masks = Header(40, 2, 2, 16, BI_BITFIELDS);
    // Three masks bring the data to 52 bytes, so the case cut at 48 loses the third one.
    masks.u32(0xF800).u32(0x07E0).u32(0x001F).repeat(0, 8);
    ByteWriter runs = Header(40, 2, 2, 8, BI_RLE8, 4, 1);
    // One table entry, then a run of two pixels and the end of the bitmap: 4 bytes, as the header
    // says. Claiming 5 goes one past the end.
    runs.u32(0).u8(2).u8(0).u8(0).u8(1);
    struct Case {
        const char* what;
        Bytes dib;
    };
    // Apart from the empty one, each case takes one of the four sound bitmaps and spoils it. The
    // lowest height, -2147483648, has no positive counterpart in 32 bits. Runs need their own
    // limit on pixels, because a few bytes can announce a huge picture: 0x10000 x 0x1000 is
    // 268,435,456 pixels.
    const Case cases[] = {
        {"nothing", {}},
        {"a header size of 11", changed(0, 11, sound)},
        {"a header size of 15", changed(0, 15, sound)},
        {"a header longer than the bytes", changed(0, 0x1000, sound)},
        {"a header cut short", Bytes(sound.begin(), sound.begin() + 30)},
        {"no columns", changed(4, 0, sound)},
        {"no rows", changed(8, 0, sound)},
        {"a negative width", changed(4, 0xFFFFFFFD, sound)},
        {"the lowest height", changed(8, 0x80000000, sound)},
        {"no such bit count", changed(12, 0x00070001, sound)},
        {"more colours than 8 bits reach", changed(32, 257, sound)},
        {"a colour table past the bytes", changed(32, 200, sound)},
        {"the last row cut by a byte", cut(sound, 1)},
        {"rows a huge width would need", changed(4, 0x7FFFFFFF, sound)},
        {"rows a huge height would need", changed(8, 0x7FFFFFFF, sound)},
        {"a core header's last row cut", cut(core.bytes(), 1)},
        {"a core header's table cut", Bytes(core.bytes().begin(), core.bytes().begin() + 12 + 3 * 255)},
        {"masks cut short", Bytes(masks.bytes().begin(), masks.bytes().begin() + 48)},
        {"masks for 8 bits", changed(14, 0x00030008, masks.bytes())},
        {"an unknown compression", changed(16, 4, sound)},
        {"runs of 8 bits in a 4-bit bitmap", changed(14, 0x00010004, runs.bytes())},
        {"runs stored top-down", changed(8, 0xFFFFFFFE, runs.bytes())},
        {"runs of no length", changed(20, 0, runs.bytes())},
        {"runs past the bytes", changed(20, 5, runs.bytes())},
        {"runs too many pixels to unpack", changed(4, 0x10000, changed(8, 0x1000, runs.bytes()))},
    };
    for (const Case& c : cases) {
        // The layout reader and the class must agree on every case, and a failed open must leave
        // the object closed.
        EXPECT_FALSE(ReadPackedDibLayout(c.dib.data(), c.dib.size())) << c.what;
        CDibPixels pixels;
        EXPECT_FALSE(pixels.OpenPacked(c.dib.data(), c.dib.size())) << c.what;
        EXPECT_FALSE(pixels.IsOpen()) << c.what;
    }
    // The unspoiled bitmaps must open, otherwise the refusals above could come from a mistake in
    // the bytes they are built from. One object is opened four times in a row.
    CDibPixels pixels;
    EXPECT_TRUE(pixels.OpenPacked(sound.data(), sound.size())) << "the sound one";
    EXPECT_TRUE(pixels.OpenPacked(core.bytes().data(), core.bytes().size())) << "the sound core one";
    EXPECT_TRUE(pixels.OpenPacked(runs.bytes().data(), runs.bytes().size())) << "the sound runs";
    EXPECT_TRUE(pixels.OpenPacked(masks.bytes().data(), masks.bytes().size())) << "the sound masks";
}

// The source rectangle counts rows from the first row in memory: the bottom
// edge of a bottom-up bitmap, the top edge of a top-down one.
TEST(PackedDib, TheSourceRowsCountFromTheFirstRowInMemory)
{
    bmptest::Picture picture;
    picture.width = 1;
    picture.height = 3;
    picture.colours = {kRed, kGreen, kBlue};
    // One column with a different colour in each row, so a single pixel tells which row was read.
    picture.index = [](int, int y) { return y; };  // red, green, blue from the top
    for (const bool topDown : {false, true}) {
        const Bytes dib = bmptest::PackedDib(picture, {"40-byte header", 40, 8, topDown});
        CDibPixels pixels;
        ASSERT_TRUE(pixels.OpenPacked(dib.data(), dib.size()));
        QImage image(1, 1, QImage::Format_RGB32);
        CDC dc(&image);
        ASSERT_EQ(dc.StretchDIBits(0, 0, 1, 1, 0, 0, 1, 1, pixels, SRCCOPY), 1);
        EXPECT_EQ(image.pixel(0, 0), topDown ? kRed : kBlue) << topDown;
        // Source row 2 is the last in memory: the top of a bottom-up bitmap, red, and the bottom
        // of a top-down one, blue.
        ASSERT_EQ(dc.StretchDIBits(0, 0, 1, 1, 0, 2, 1, 1, pixels, SRCCOPY), 1);
        EXPECT_EQ(image.pixel(0, 0), topDown ? kBlue : kRed) << topDown;
        // Rows 1 to 3 are asked for and the last row is 2, so nothing is drawn and the result is
        // 0, not the rows that would fit.
        EXPECT_EQ(dc.StretchDIBits(0, 0, 1, 1, 0, 1, 1, 3, pixels, SRCCOPY), 0) << "past the edge";
    }
}

} // namespace
