/*
 * Builds small .bmp files in memory, loads them through a temporary folder and checks the packed
 * bitmap that comes back, or that none does. The byte builders make a bitmap of header, colour
 * table and rows, and BmpFile puts the 14-byte file header before it. The fixture writes those
 * bytes to disk and calls LoadBmpFile, whose result is a pointer into a global memory block that
 * the test must release with FreeDib. The accessors are first checked alone on the same bytes,
 * since the load tests use them to find the rows.
 */
#include "app/overlays/dibfile.h"

#include "platform/gdi/packeddib.h"
#include "platform/win/globalmemory.h"

#include "support/blrexercise.h"
#include "support/bytewriter.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// 3 x 2 pixels, 8 bits, two colours used: rows of 3 bytes padded to 4.
std::vector<std::uint8_t> EightBitDib()
{
    ByteWriter dib;
    // The fields run: header size, width, height, planes, bit count, compression, image size, two
    // resolutions, colours used, important colours. With two table entries and two rows of 4 bytes
    // the whole is 40 + 8 + 8 = 56 bytes.
    dib.u32(40).i32(3).i32(2).u16(1).u16(8).u32(0).u32(8).u32(0).u32(0).u32(2).u32(0);
    dib.u32(0x000000).u32(0xFFFFFF);
    // A positive height stores the bottom row first, so 0 1 0 is the lower row and 1 0 1 the
    // upper; the fourth byte of each is padding.
    dib.u8(0).u8(1).u8(0).u8(0).u8(1).u8(0).u8(1).u8(0);
    return dib.bytes();
}

// 2 x 1 pixels, 24 bits, the older 12-byte header: one row of 6 bytes padded to 8.
std::vector<std::uint8_t> CoreDib()
{
    ByteWriter dib;
    dib.u32(12).u16(2).u16(1).u16(1).u16(24);
    dib.u8(1).u8(2).u8(3).u8(4).u8(5).u8(6).u8(0).u8(0);
    return dib.bytes();
}

// Both header fields are written as given, without a check against the data, so that a test can
// make them disagree with it.
std::string BmpFile(const std::vector<std::uint8_t>& dib, std::uint32_t sizeField, std::uint32_t bitsOffset)
{
    ByteWriter file;
    file.text("BM").u32(sizeField).u16(0).u16(0).u32(bitsOffset);
    file.bytes().insert(file.bytes().end(), dib.begin(), dib.end());
    return {file.bytes().begin(), file.bytes().end()};
}

std::string BmpFile(const std::vector<std::uint8_t>& dib)
{
    // An offset of 0 stands for rows that directly follow the headers and the colour table; the
    // loader takes such a file.
    return BmpFile(dib, static_cast<std::uint32_t>(14 + dib.size()), 0);
}

void FreeDib(BYTE* dib)
{
    // The handle is looked up from the pointer while the block is still locked, because the
    // pointer need not stay valid after the unlock.
    const HGLOBAL block = GlobalHandle(dib);
    GlobalUnlock(block);
    GlobalFree(block);
}

// Writes the value low byte first, whatever the host's byte order: 300 as 32 bits becomes 2C 01 00
// 00. The caller keeps at + sizeof(T) within the vector, as nothing is appended.
template <typename T>
void Put(std::vector<std::uint8_t>& bytes, size_t at, T value)
{
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes[at + i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i));
}

struct LoadBmpFileTest : ::testing::Test {
    TempFolder folder;

    // Null means the file was refused; otherwise the caller owns the block.
    BYTE* Load(const std::string& bytes) const
    {
        folder.Write("x.bmp", bytes);
        return LoadBmpFile(CString((folder / "x.bmp").c_str()));
    }
};

} // namespace

TEST(DibAccessorsTest, ReadBothHeaderForms)
{
    const std::vector<std::uint8_t> eight = EightBitDib();
    EXPECT_EQ(DibHeaderSize(eight.data()), 40u);
    EXPECT_EQ(DibWidth(eight.data()), 3);
    EXPECT_EQ(DibHeight(eight.data()), 2);
    EXPECT_EQ(DibNumColors(eight.data()), 2) << "the colours-used field";
    EXPECT_EQ(DibPaletteSize(eight.data()), 8);
    EXPECT_EQ(DibColorTable(eight.data()), eight.data() + 40);
    EXPECT_EQ(DibBits(eight.data()), eight.data() + 48);

    std::vector<std::uint8_t> full = eight;
    // Offset 32 is the colours-used field. At 0 the count follows from the bit depth, 2 to the 8th
    // = 256. Only the count is asked for here, as the bytes hold no table of that length.
    Put<std::uint32_t>(full, 32, 0);
    EXPECT_EQ(DibNumColors(full.data()), 256) << "no colours-used value: the bit count's";

    const std::vector<std::uint8_t> core = CoreDib();
    EXPECT_EQ(DibHeaderSize(core.data()), 12u);
    EXPECT_EQ(DibWidth(core.data()), 2);
    EXPECT_EQ(DibHeight(core.data()), 1);
    EXPECT_EQ(DibNumColors(core.data()), 0);
    EXPECT_EQ(DibBits(core.data()), core.data() + 12);

    // The three colour masks of 16-bit bit fields come before the rows.
    ByteWriter masked;
    // Compression 3 means bit fields: three masks of 4 bytes follow the 40-byte header, which puts
    // the empty colour table and the rows both at 52.
    masked.u32(40).i32(1).i32(1).u16(1).u16(16).u32(3).u32(4).u32(0).u32(0).u32(0).u32(0);
    masked.u32(0xF800).u32(0x07E0).u32(0x001F).u16(0xFFFF).u16(0);
    EXPECT_EQ(DibColorTable(masked.bytes().data()), masked.bytes().data() + 52);
    EXPECT_EQ(DibBits(masked.bytes().data()), masked.bytes().data() + 52);
}

TEST_F(LoadBmpFileTest, GivesThePackedBitmapOfASoundFile)
{
    for (const auto& [dib, rowsAt] : {std::pair{EightBitDib(), 14 + 40 + 8}, std::pair{CoreDib(), 14 + 12}}) {
        BYTE* loaded = Load(BmpFile(dib, static_cast<std::uint32_t>(14 + dib.size()), rowsAt));
        ASSERT_NE(loaded, nullptr);
        // The block begins at the bitmap header: the 14 bytes of the file header are not in it.
        EXPECT_EQ(std::vector<std::uint8_t>(loaded, loaded + dib.size()), dib);
        EXPECT_EQ(GlobalSize(GlobalHandle(loaded)), dib.size());
        FreeDib(loaded);
    }
    // Bytes after what the size field counts are not part of the bitmap.
    BYTE* loaded = Load(BmpFile(EightBitDib()) + "trailing");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(GlobalSize(GlobalHandle(loaded)), EightBitDib().size());
    FreeDib(loaded);
}

// The file header says where the rows start; another writer may leave a
// gap after the colour table. The rows are read from there, and a file
// that puts them inside its headers or past its end is refused.
TEST_F(LoadBmpFileTest, TheRowsAreReadWhereTheFileHeaderPutsThem)
{
    const std::vector<std::uint8_t> dib = EightBitDib();
    const std::vector<std::uint8_t> head(dib.begin(), dib.begin() + 48);
    const std::vector<std::uint8_t> rows(dib.begin() + 48, dib.end());
    // Puts a gap between colour table and rows and counts it in the size field, so that only
    // rowsAt decides whether the file is sound.
    const auto file = [&](size_t gap, std::uint32_t rowsAt) {
        std::vector<std::uint8_t> bytes = head;
        bytes.insert(bytes.end(), gap, 1);  // as rows, white where there is black
        bytes.insert(bytes.end(), rows.begin(), rows.end());
        return BmpFile(bytes, static_cast<std::uint32_t>(14 + bytes.size()), rowsAt);
    };
    struct Case {
        const char* what;
        std::string file;
        bool read;
    };
    // The headers and table end at 14 + 48 = 62, so an offset of 58 or 5 is too low. With a gap of
    // 6 the file has 76 bytes and the 8 bytes of rows fit from 68, but from 69 they would end at
    // 77.
    const Case cases[] = {
        {"a gap of 6 bytes", file(6, 14 + 48 + 6), true},
        {"a gap of 100 bytes", file(100, 14 + 48 + 100), true},
        {"no gap", file(0, 14 + 48), true},
        {"no offset written", file(0, 0), true},
        {"rows inside the colour table", file(0, 14 + 44), false},
        {"rows inside the file header", file(0, 5), false},
        {"rows past the end", file(6, 14 + 48 + 7), false},
        {"rows far past the end", file(0, 0xFFFFFFF0), false},
    };
    for (const Case& c : cases) {
        BYTE* loaded = Load(c.file);
        EXPECT_EQ(loaded != nullptr, c.read) << c.what;
        if (!loaded)
            continue;
        // The result equals the bitmap without the gap: the rows are moved up against the colour
        // table, where DibBits looks for them.
        EXPECT_EQ(std::vector<std::uint8_t>(loaded, loaded + GlobalSize(GlobalHandle(loaded))), dib) << c.what;
        platform::gdi::CDibPixels pixels;
        ASSERT_TRUE(pixels.OpenPacked(loaded, GlobalSize(GlobalHandle(loaded)))) << c.what;
        const QImage image = pixels.ToImage();
        EXPECT_EQ(image.pixel(0, 0), 0xFFFFFFFFu) << c.what;
        EXPECT_EQ(image.pixel(1, 0), 0xFF000000u) << c.what;
        EXPECT_EQ(image.pixel(0, 1), 0xFF000000u) << c.what;
        EXPECT_EQ(image.pixel(1, 1), 0xFFFFFFFFu) << c.what;
        FreeDib(loaded);
    }
}

TEST_F(LoadBmpFileTest, RefusesAFileWhoseSizesDoNotFit)
{
    const std::vector<std::uint8_t> dib = EightBitDib();
    const auto size = static_cast<std::uint32_t>(14 + dib.size());
    // Changes one 32-bit field at an offset within the bitmap and keeps the file's length, so that
    // the field alone contradicts the data.
    auto changed = [&](size_t at, std::uint32_t value) {
        std::vector<std::uint8_t> bytes = dib;
        Put(bytes, at, value);
        return BmpFile(bytes);
    };
    struct Case {
        const char* what;
        std::string file;
    };
    // Some of the sums: 300 colours need 1,200 bytes where 16 follow the header, and a height of 3
    // needs 12 bytes of rows where there are 8. The huge width times 8 bits does not fit in 32
    // bits, so row sizes need wider arithmetic.
    const Case cases[] = {
        {"empty", ""},
        {"a short file header", BmpFile(dib).substr(0, 13)},
        {"not BM", "BN" + BmpFile(dib).substr(2)},
        {"size field beyond the file", BmpFile(dib, size + 1, 0)},
        {"size field below the headers", BmpFile(dib, 14 + 39, 0)},
        {"size field 0", BmpFile(dib, 0, 0)},
        {"size field 13", BmpFile(dib, 13, 0)},
        {"the last row cut", BmpFile(dib).substr(0, size - 1)},
        {"header size 11", changed(0, 11)},
        {"header size 15", changed(0, 15)},
        {"header size beyond the data", changed(0, 1000)},
        {"header size 0xFFFFFFFF", changed(0, 0xFFFFFFFF)},
        {"colour table beyond the data", changed(32, 300)},
        {"rows beyond the data", changed(8, 3)},
        {"a huge width", changed(4, 0x7FFFFFFF)},
        {"no width", changed(4, 0)},
        {"bit count 7", changed(14, 7)},
        {"more pixels than are drawn whole", [] {
             // 1 bit a pixel, 8,192 x 8,193: its rows are all there.
             ByteWriter big;
             big.u32(40).i32(8192).i32(8193).u16(1).u16(1).u32(0).u32(0).u32(0).u32(0).u32(2).u32(0);
             // A row of 8,192 bits is 1,024 bytes and all 8,193 rows are written, so the refusal
             // can come only from the number of pixels, not from missing data.
             big.u32(0).u32(0xFFFFFF).repeat(0, size_t{1024} * 8193);
             return BmpFile(big.bytes());
         }()},
        {"an unknown compression", changed(16, 0x01000000)},
        {"a compressed image beyond the data", [&] {
             std::vector<std::uint8_t> bytes = dib;
             // Compression 1 is run-length coding, where the row size does not give the data's
             // length; the image size field at offset 20 does, and it claims 100 bytes where 8
             // remain.
             Put<std::uint32_t>(bytes, 16, 1);
             Put<std::uint32_t>(bytes, 20, 100);
             return BmpFile(bytes);
         }()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Load(c.file), nullptr) << c.what;
    EXPECT_EQ(LoadBmpFile(CString((folder / "missing.bmp").c_str())), nullptr);
    EXPECT_EQ(LoadBmpFile(CString(folder.Path().string().c_str())), nullptr) << "a folder";
}

TEST_F(LoadBmpFileTest, DamagedFilesGiveNoneOrABitmapWhoseRowsLieInside)
{
    const std::vector<std::vector<std::uint8_t>> seeds = {EightBitDib(), CoreDib()};
    // The fixed seed gives the same damaged files on each run, so a failure can be repeated.
    std::mt19937 random(29);
    int loaded = 0;
    for (int round = 0; round < 400; ++round) {
        std::string file = BmpFile(seeds[static_cast<size_t>(round) % seeds.size()]);
        std::vector<std::uint8_t> bytes(file.begin(), file.end());
        bytes = Mutate(std::move(bytes), random);
        BYTE* dib = Load(std::string(bytes.begin(), bytes.end()));
        if (!dib)
            continue;
        ++loaded;
        const size_t size = GlobalSize(GlobalHandle(dib));
        const bool core = DibHeaderSize(dib) == 12;
        EXPECT_LE(static_cast<size_t>(DibBits(dib) - dib), size);
        std::uint32_t compression = 0;
        // The compression field takes bytes 16 to 19, so it is read only from a header that
        // reaches that far.
        if (!core && DibHeaderSize(dib) >= 20)
            std::memcpy(&compression, dib + 16, 4);
        // The extent of the rows follows from width and height only when they are uncompressed;
        // for the other bitmaps just the start of the rows is checked.
        if (!core && compression == 0) {
            std::int32_t width, height;
            std::memcpy(&width, dib + 4, 4);
            std::memcpy(&height, dib + 8, 4);
            // Each row is rounded up to 32 bits: 3 pixels of 8 bits give (24 + 31) / 32 * 4 = 4
            // bytes. A negative height marks rows stored top down, and it is widened before the
            // sign is turned because the lowest 32-bit value has no positive counterpart.
            const size_t rows = (static_cast<size_t>(width) * dib[14] + 31) / 32 * 4 *
                                static_cast<size_t>(height < 0 ? -static_cast<long long>(height) : height);
            EXPECT_LE(static_cast<size_t>(DibBits(dib) - dib) + rows, size);
        }
        FreeDib(dib);
    }
    // Without this the test would also pass if every file were refused and no bitmap were ever
    // checked.
    EXPECT_GT(loaded, 0) << "some mutations leave a sound file";
}
