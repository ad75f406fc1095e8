#pragma once
// Device-independent bitmaps as their headers describe them, from bytes
// that nobody vouches for. A header is the 40-byte info header (or a longer
// one, or a shorter one of 16 bytes and more whose fields go as far as it
// does) or the older 12-byte core header; after it come the colour masks of
// a 40-byte header's bit fields, the colour table (4 bytes an entry, 3 after
// a core header) and the rows, each padded to 4 bytes: bottom-up for a
// positive height, top-down for a negative one. Pixels have 1, 4, 8, 16, 24
// or 32 bits, uncompressed, with bit fields (16 and 32 bits) or run-length
// encoded (8 and 4 bits, bottom-up only). Every size and count a header
// gives is checked against the bytes given before a pixel is read, and
// whatever reads or draws a bitmap reads it through CDibPixels, so that a
// bitmap looks the same wherever it is drawn.
// Safe from any thread; one thread at a time per object.

#include "gditypes.h"

#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

namespace platform::gdi {

constexpr DWORD kCoreHeaderSize = 12;
constexpr DWORD kInfoHeaderSize = 40;

// The most pixels of a bitmap that is held whole (a run-length bitmap as it
// is unpacked, a whole picture): no picture of this system comes near it.
constexpr long long kMaxDibPixels = 1LL << 26;

// Where a bitmap's parts lie, as its header tells.
struct DibLayout {
    DWORD headerSize = 0;
    int width = 0;
    int height = 0;  // rows, whichever way they run
    bool topDown = false;
    WORD bitCount = 0;
    DWORD compression = 0;
    DWORD masks[3] = {};     // red, green, blue, for 16 and 32 bits
    DWORD colourCount = 0;   // entries of the colour table
    DWORD colourEntry = 4;   // bytes an entry
    size_t colourTable = 0;  // offset of the colour table from the header's start
    size_t bitsOffset = 0;   // offset of the rows in a packed bitmap: past the colour table
    size_t stride = 0;       // bytes of an uncompressed row
    size_t imageSize = 0;    // bytes of the rows, or of the run-length data

    long long Pixels() const { return static_cast<long long>(width) * height; }
};

// Sizes a caller vouches for, as callers of the old platform's drawing
// functions did: what the header says is taken to be there.
constexpr size_t kVouchedSize = std::numeric_limits<size_t>::max();

// The layout the header at info gives; none when it describes no bitmap
// that can be drawn or its header, masks and colour table need more than
// infoSize bytes.
std::optional<DibLayout> ReadDibLayout(const void* info, size_t infoSize);
// The layout of a packed bitmap (header, colour table and rows in one
// block of size bytes); none as above, and when the rows need more bytes
// than the block has after the colour table.
std::optional<DibLayout> ReadPackedDibLayout(const void* dib, size_t size);

// The bytes of a BMP file's 14-byte file header, "BM" first.
constexpr size_t kBmpFileHeaderSize = 14;

// The packed bitmap of the BMP file of size bytes: its header, masks and
// colour table, then its rows taken from where the file header's offset
// puts them, which need not be right after the colour table (an offset of
// 0, which some writers leave, puts them there). Empty when the bytes are
// no BMP file, its bitmap cannot be drawn (ReadPackedDibLayout), or the
// offset puts the rows inside the header or colour table or their bytes
// past the end.
QByteArray PackedDibOfBmpFile(const void* file, size_t size);

// The pixels of a bitmap, read once its header and its bytes agree. The
// bytes stay the caller's and must outlive the object.
class CDibPixels {
public:
    // The header (and colour table) at info, the rows at bits; FALSE, and
    // nothing open, when they disagree with their sizes.
    bool Open(const void* info, size_t infoSize, const void* bits, size_t bitsSize);
    // A packed bitmap of size bytes.
    bool OpenPacked(const void* dib, size_t size);

    bool IsOpen() const { return m_layout.width > 0; }
    const DibLayout& Layout() const { return m_layout; }
    int Width() const { return m_layout.width; }
    int Height() const { return m_layout.height; }

    // count opaque colours of row y (0 is the top row, whichever way the
    // rows are stored): of the columns given, or of the columns from x on
    // without them. Rows and columns must lie inside the bitmap.
    void ReadRow(int y, int x, int count, const int* columns, QRgb* out) const;
    // The whole picture (Format_RGB32); null when it has more than
    // kMaxDibPixels pixels or there is no memory for it.
    QImage ToImage() const;

private:
    void Unpack(const BYTE* data, size_t size);
    const BYTE* Row(int y) const;

    DibLayout m_layout;
    const BYTE* m_bits = nullptr;
    QRgb m_colours[256] = {};
    // A run-length bitmap unpacked into 8-bit rows, top row first.
    std::vector<BYTE> m_unpacked;
};

} // namespace platform::gdi
