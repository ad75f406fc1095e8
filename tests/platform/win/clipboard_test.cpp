// The clipboard in the old platform's calls over Qt's: text, packed DIBs
// and formats registered by name, as the program and the desktop see them.

#include "platform/win/clipboard.h"
#include "platform/win/messages.h"
#include "platform/win/wnd.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtCore/QMimeData>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Copies the bytes into a new movable block. The caller owns it and must free it unless
// SetClipboardData takes it over.
HGLOBAL BlockOf(const Bytes& bytes)
{
    const HGLOBAL hMem = GlobalAlloc(GHND, bytes.size());
    std::memcpy(GlobalLock(hMem), bytes.data(), bytes.size());
    GlobalUnlock(hMem);
    return hMem;
}

Bytes BytesOf(HGLOBAL hMem)
{
    const auto* bytes = static_cast<const unsigned char*>(GlobalLock(hMem));
    // A handle that cannot be locked gives an empty vector, which Get passes on to its caller.
    if (!bytes)
        return {};
    Bytes copy(bytes, bytes + GlobalSize(hMem));
    GlobalUnlock(hMem);
    return copy;
}

// Appends the lowest byte first: 0x1028 with a count of 4 gives 28 10 00 00.
void PutLittleEndian(Bytes& bytes, unsigned value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// The header fields the tests vary. A case overrides the defaults in this order, as {40, 2, 0, 8,
// 3} for a picture with no rows.
struct DibFields {
    int headerSize = 40;
    int width = 2;
    int height = 2;  // bottom-up
    int bitCount = 8;
    int colorsUsed = 3;
};

// A packed DIB from its byte layout: the header, the colour table (red,
// green, blue) and, for an 8-bit picture of 2 x 2, a bottom row of red and
// green and a top row of blue, each row padded to 4 bytes.
Bytes PackedDib(const DibFields& fields = {})
{
    Bytes dib;
    PutLittleEndian(dib, static_cast<unsigned>(fields.headerSize), 4);
    PutLittleEndian(dib, static_cast<unsigned>(fields.width), 4);
    PutLittleEndian(dib, static_cast<unsigned>(fields.height), 4);
    PutLittleEndian(dib, 1, 2);  // planes
    PutLittleEndian(dib, static_cast<unsigned>(fields.bitCount), 2);
    PutLittleEndian(dib, 0, 4);  // BI_RGB
    PutLittleEndian(dib, 8, 4);  // size of the bits
    PutLittleEndian(dib, 0, 4);  // pixels per metre, across
    PutLittleEndian(dib, 0, 4);  // and down
    PutLittleEndian(dib, static_cast<unsigned>(fields.colorsUsed), 4);
    PutLittleEndian(dib, 0, 4);  // important colours
    // Fits the header to its claimed size: 12 keeps only the first 12 of the 40 bytes written, and
    // a larger one would be filled up with zeros.
    dib.resize(static_cast<size_t>(fields.headerSize));
    for (unsigned entry : {0xFF0000u, 0x00FF00u, 0x0000FFu})  // blue, green, red, 0 in memory
        PutLittleEndian(dib, entry, 4);
    // Indices into the table: the bottom row is 0, 1 and two bytes of padding, the top row 2, 2
    // and padding. With 40 bytes of header and 12 of colours the whole makes 60 bytes.
    for (unsigned char index : {0, 1, 0, 0, 2, 2, 0, 0})
        dib.push_back(index);
    return dib;
}

TEST(GlobalMemory, ABlockStartsZeroedCountsItsLocksAndIsFreedOnce)
{
    // The flags do not ask for zeroed memory, yet zeros are expected, which Windows does not
    // promise for GMEM_MOVEABLE alone.
    const HGLOBAL hMem = GlobalAlloc(GMEM_MOVEABLE, 6);
    ASSERT_NE(hMem, 0u);
    EXPECT_EQ(GlobalSize(hMem), 6u);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(hMem));
    EXPECT_EQ(Bytes(bytes, bytes + 6), Bytes(6, 0));
    EXPECT_EQ(GlobalLock(hMem), bytes) << "a block does not move";
    // GlobalUnlock answers whether the block is still locked, so the second call, which takes the
    // last lock, gives FALSE without having failed.
    EXPECT_TRUE(GlobalUnlock(hMem)) << "one lock left";
    EXPECT_FALSE(GlobalUnlock(hMem));
    EXPECT_EQ(GlobalHandle(bytes), hMem) << "the block of its first byte";
    EXPECT_EQ(GlobalHandle(bytes + 1), 0u);
    // GlobalFree gives 0 on success and the handle itself on failure. From here bytes serves only
    // as an address to look up and is not read.
    EXPECT_EQ(GlobalFree(hMem), 0u);
    EXPECT_EQ(GlobalHandle(bytes), 0u) << "freed";
    EXPECT_EQ(GlobalFree(hMem), hMem) << "freed already";
    EXPECT_EQ(GlobalLock(hMem), nullptr);
    EXPECT_EQ(GlobalSize(hMem), 0u);
}

// Gives each test a window that can own the clipboard and an empty clipboard to start from. Put
// and Get open and close it themselves, so they must not be called while a test holds it open.
class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_window.CreateEx(0, nullptr, "copies", WS_POPUP, 0, 0, 10, 10, 0, 0));
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        // The answer is ignored: the clipboard is usually closed by now, but a test ended early by
        // an ASSERT could leave it open and block the next one.
        CloseClipboard();
        m_window.DestroyWindow();
    }

    // Puts the block on the emptied clipboard: what SetClipboardData answered.
    HANDLE Put(UINT format, HGLOBAL hMem)
    {
        EXPECT_TRUE(m_window.OpenClipboard());
        EXPECT_TRUE(EmptyClipboard());
        // On success the clipboard owns the block and the caller must not free it; 0 means it was
        // refused. EmptyClipboard comes first because data is taken only from the window that
        // emptied it.
        const HANDLE result = SetClipboardData(format, hMem);
        EXPECT_TRUE(CloseClipboard());
        return result;
    }

    // The clipboard's bytes of the format, read as the program reads them.
    Bytes Get(UINT format)
    {
        EXPECT_TRUE(m_window.OpenClipboard());
        const Bytes bytes = BytesOf(GetClipboardData(format));
        EXPECT_TRUE(CloseClipboard());
        return bytes;
    }

    CWnd m_window;
};

TEST_F(ClipboardTest, TextIsCp932InsideAndUnicodeOnTheDesktop)
{
    // "左上 N\n" in a block with room to spare, as the area text is made.
    const Bytes text = {0x8D, 0xB6, 0x8F, 0xE3, ' ', 'N', '\n'};
    Bytes block = text;
    // The added 16 bytes are zeros. The text ends at the first one, so 7 bytes of text come back
    // as 8, with a single terminator.
    block.resize(text.size() + 16);
    ASSERT_NE(Put(CF_TEXT, BlockOf(block)), 0u);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("左上 N\n"));
    Bytes expected = text;
    expected.push_back(0);
    EXPECT_EQ(Get(CF_TEXT), expected);

    // The desktop's text, with a character CP932 has not.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("東京①\n𠮷"));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    // ① is in CP932 as 87 40. 𠮷 takes two UTF-16 units in the QString but must leave just one '?'.
    EXPECT_EQ(Get(CF_TEXT), (Bytes{0x93, 0x8C, 0x8B, 0x9E, 0x87, 0x40, '\n', '?', 0}));
}

TEST_F(ClipboardTest, APackedDibComesBackAsItWasAndTheDesktopSeesItsPicture)
{
    const Bytes dib = PackedDib();
    const HGLOBAL hMem = BlockOf(dib);
    ASSERT_EQ(Put(CF_DIB, hMem), hMem);
    EXPECT_EQ(GlobalSize(hMem), 0u) << "the clipboard's block was freed when it closed";
    EXPECT_EQ(Get(CF_DIB), dib);

    const QImage image = QGuiApplication::clipboard()->image();
    ASSERT_EQ(image.size(), QSize(2, 2));
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 255)) << "the last row is the top one";
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(0, 1), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(1, 1), qRgb(0, 255, 0));
}

TEST_F(ClipboardTest, ADesktopPictureReadsAsAPackedDib)
{
    QImage picture(3, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(0x10, 0x20, 0x30));
    picture.setPixel(1, 0, qRgb(0x40, 0x50, 0x60));
    picture.setPixel(2, 0, qRgb(0x70, 0x80, 0x90));
    QGuiApplication::clipboard()->setImage(picture);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    const Bytes dib = Get(CF_DIB);
    ASSERT_GE(dib.size(), 40u);
    // Reads a little-endian number from its highest byte down: size 2 at offset 14 is the bit
    // count.
    const auto field = [&](size_t offset, int size) {
        unsigned value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = value << 8 | dib[offset + static_cast<size_t>(i)];
        return value;
    };
    EXPECT_EQ(field(4, 4), 3u);
    EXPECT_EQ(field(8, 4), 1u);
    // The depth is left open: 24 and 32 bits both store blue, green and red first in a pixel.
    const unsigned bits = field(14, 2);
    ASSERT_TRUE(bits == 24 || bits == 32) << bits;
    // Colours used times 4 bytes are added to the header size. With one row in the picture, the
    // first row in memory is the top one too, so pixel (0, 0) stands there.
    const size_t first = field(0, 4) + field(32, 4) * 4;  // after the header and any colour table
    ASSERT_GE(dib.size(), first + 3);
    EXPECT_EQ((Bytes{dib[first], dib[first + 1], dib[first + 2]}), (Bytes{0x30, 0x20, 0x10})) << "blue, green, red";
}

// Another program's BMP file may hold its rows apart from the colour
// table: they are taken from where its file header puts them.
TEST_F(ClipboardTest, ADesktopBmpFileWithAGapBeforeItsRowsReadsAsItsPicture)
{
    const Bytes dib = PackedDib();
    const size_t table = 40 + 3 * 4;
    const Bytes gap(6, 2);  // as rows, blue where there is red
    Bytes bmp = {'B', 'M'};
    // The file header takes 14 bytes: the mark, the file's size 14 + 60 + 6 = 80, four reserved
    // bytes and the offset of the rows, 14 + 52 + 6 = 72.
    PutLittleEndian(bmp, static_cast<unsigned>(14 + dib.size() + gap.size()), 4);
    PutLittleEndian(bmp, 0, 4);
    PutLittleEndian(bmp, static_cast<unsigned>(14 + table + gap.size()), 4);
    bmp.insert(bmp.end(), dib.begin(), dib.begin() + static_cast<std::ptrdiff_t>(table));
    bmp.insert(bmp.end(), gap.begin(), gap.end());
    bmp.insert(bmp.end(), dib.begin() + static_cast<std::ptrdiff_t>(table), dib.end());
    auto* data = new QMimeData;
    data->setData("image/bmp", QByteArray(reinterpret_cast<const char*>(bmp.data()), static_cast<qsizetype>(bmp.size())));
    // The clipboard takes ownership of the QMimeData, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    ASSERT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    EXPECT_EQ(Get(CF_DIB), dib);
}

TEST_F(ClipboardTest, ADamagedDibIsRefusedAndLeavesTheClipboardAsItWas)
{
    struct Case {
        const char* name;
        Bytes dib;
    };
    const Bytes whole = PackedDib();
    Bytes claimsLongHeader = whole;
    claimsLongHeader[1] = 0x10;  // a header of 0x1028 bytes
    // The last row keeps just 12 header bytes. Read in the older layout with its two-byte sizes,
    // the height at offset 6 is the upper half of the four-byte width written there, and so 0.
    const Case cases[] = {
        {"header cut short", Bytes(whole.begin(), whole.begin() + 39)},
        {"bits cut short", Bytes(whole.begin(), whole.end() - 1)},
        {"a header longer than the block", claimsLongHeader},
        {"no such bit count", PackedDib({40, 2, 2, 7, 3})},
        {"more colours than 8 bits have", PackedDib({40, 2, 2, 8, 300})},
        {"no rows", PackedDib({40, 2, 0, 8, 3})},
        {"no columns", PackedDib({40, 0, 2, 8, 3})},
        {"an older, smaller header with no rows", PackedDib({12, 2, 2, 8, 3})},
    };
    for (const Case& c : cases) {
        QGuiApplication::clipboard()->setText("kept");
        ASSERT_TRUE(m_window.OpenClipboard());
        const HGLOBAL hMem = BlockOf(c.dib);
        EXPECT_EQ(SetClipboardData(CF_DIB, hMem), 0u) << c.name;
        EXPECT_TRUE(CloseClipboard());
        EXPECT_EQ(GlobalSize(hMem), c.dib.size()) << c.name << ": the block is still the caller's";
        EXPECT_EQ(GlobalFree(hMem), 0u);
        EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB)) << c.name;
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept") << c.name;
    }
}

TEST_F(ClipboardTest, APrivateFormatKeepsItsBytesUnderItsRegisteredName)
{
    const UINT format = RegisterClipboardFormat("Vistrano Hyperlink");
    EXPECT_GE(format, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormat("VISTRANO hyperlink"), format);
    EXPECT_EQ(RegisterWindowMessage("vistrano hyperlink"), format) << "one table of names";
    EXPECT_EQ(RegisterClipboardFormat(""), 0u);

    const Bytes link = {0x01, 0x00, 0x02, 0xFF, 0x00};
    ASSERT_NE(Put(format, BlockOf(link)), 0u);
    EXPECT_TRUE(IsClipboardFormatAvailable(format));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(Get(format), link);

    // A number that was never registered as a format names none.
    const UINT message = RegisterWindowMessage("KivPrivateMessage");
    // Opened and emptied as Put does, so that the refusal is due to the number alone.
    ASSERT_TRUE(m_window.OpenClipboard());
    ASSERT_TRUE(EmptyClipboard());
    const HGLOBAL hMem = BlockOf(link);
    EXPECT_EQ(SetClipboardData(message, hMem), 0u);
    EXPECT_TRUE(CloseClipboard());
    GlobalFree(hMem);
    EXPECT_FALSE(IsClipboardFormatAvailable(format)) << "emptied";
}

TEST_F(ClipboardTest, OnlyTheWindowThatOpenedAndEmptiedItPutsDataOn)
{
    QGuiApplication::clipboard()->setText("before");
    // The same block is offered three times. Each refusal leaves it to the test, which frees it
    // once at the end.
    const HGLOBAL hMem = BlockOf({'x', 0});
    EXPECT_EQ(SetClipboardData(CF_TEXT, hMem), 0u) << "not open";
    EXPECT_EQ(GetClipboardData(CF_TEXT), 0u) << "not open";
    EXPECT_FALSE(CloseClipboard()) << "not open";
    EXPECT_FALSE(OpenClipboard(0x7FFFFFF0)) << "no window";

    ASSERT_TRUE(m_window.OpenClipboard());
    EXPECT_FALSE(OpenClipboard(m_window.GetSafeHwnd())) << "open already";
    EXPECT_EQ(SetClipboardData(CF_TEXT, hMem), 0u) << "not emptied";
    EXPECT_TRUE(CloseClipboard());

    // Opening for window 0 still lets the clipboard be emptied, which removes "before", but leaves
    // it without an owner, and only an owner may put data on it.
    ASSERT_TRUE(OpenClipboard(0));
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_EQ(SetClipboardData(CF_TEXT, hMem), 0u) << "emptied for no window: nobody owns it";
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(GlobalFree(hMem), 0u) << "a refused block stays the caller's";
}

} // namespace
