/*
 * Turns the bytes of one icon image into a 32-bit picture with alpha. DecodeIconImage chooses by
 * signature between PNG, which Qt decodes once the size is checked, and a bitmap with a mask,
 * which is decoded here. The bitmap path proves that the table, colours and mask fit in the input
 * before it reads them. Failures come back as a null picture.
 */
#include "icondecoder.h"

#include <cstring>

namespace platform::gdi {

namespace {

constexpr BYTE kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr DWORD kInfoHeaderSize = 40;
constexpr DWORD BI_RGB = 0;

// The top byte is widened before the shift, since 0x80 or more shifted by 24 would not fit a
// signed int.
DWORD Le32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24); }
WORD Le16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
DWORD Be32(const BYTE* p) { return (static_cast<DWORD>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }

// Takes 64 bits so that an unsigned 0xFFFFFFFF from a PNG stays a huge number and is refused, not
// read as -1.
bool SideFits(LONGLONG side) { return side > 0 && side <= kMaxIconSide; }

QImage DecodePng(const BYTE* bytes, size_t size)
{
    // The header chunk's width and height, checked before Qt allocates.
    constexpr size_t kHeaderEnd = 8 + 8 + 8;
    // The chunk type follows the 8-byte signature and a 4-byte length; width and height are at 16
    // and 20. The upper limit is there because fromData is given the size as an int.
    if (size < kHeaderEnd || size > 0x7FFFFFFF || std::memcmp(bytes + 12, "IHDR", 4) != 0 ||
        !SideFits(Be32(bytes + 16)) || !SideFits(Be32(bytes + 20)))
        return {};
    QImage image = QImage::fromData(bytes, static_cast<int>(size), "PNG");
    return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32);
}

// The colour of one pixel of a row of the colour bitmap, before the mask.
QRgb PixelOf(const BYTE* row, int x, int bitCount, const QRgb* colours, DWORD colourCount)
{
    switch (bitCount) {
    case 32: {
        const BYTE* p = row + 4 * x;
        return qRgba(p[2], p[1], p[0], p[3]);
    }
    case 24: {
        const BYTE* p = row + 3 * x;
        return qRgb(p[2], p[1], p[0]);
    }
    // Only 1, 4 and 8 bits get here, as DecodeBitmap refuses other depths. The leftmost pixel sits
    // in the highest bits: at 4 bits, x = 3 is in byte 1 with shift 0, its low half.
    default: {
        const int perByte = 8 / bitCount;
        const int shift = 8 - bitCount * (x % perByte + 1);
        const DWORD index = (row[x / perByte] >> shift) & ((1u << bitCount) - 1);
        // An index past the colour table is black, not a read past it.
        return index < colourCount ? colours[index] : qRgb(0, 0, 0);
    }
    }
}

QImage DecodeBitmap(const BYTE* bytes, size_t size)
{
    if (size < kInfoHeaderSize)
        return {};
    const DWORD headerSize = Le32(bytes);
    const LONGLONG width = static_cast<LONG>(Le32(bytes + 4));
    // Read as signed, so a negative height fails the side check below. A 32-pixel icon stores 64.
    const LONGLONG doubleHeight = static_cast<LONG>(Le32(bytes + 8));
    const WORD bitCount = Le16(bytes + 14);
    const DWORD compression = Le32(bytes + 16);
    const DWORD coloursUsed = Le32(bytes + 32);
    // The height counts the colour bitmap and the mask below it.
    if (headerSize < kInfoHeaderSize || headerSize > size || !SideFits(width) || doubleHeight % 2 != 0 ||
        !SideFits(doubleHeight / 2) || compression != BI_RGB)
        return {};
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        return {};
    const LONGLONG height = doubleHeight / 2;
    // Zero means a full table, 16 colours at 4 bits. The check that follows keeps the count within
    // the 256 entries of the array below.
    const DWORD colourCount = bitCount > 8 ? 0 : (coloursUsed != 0 ? coloursUsed : 1u << bitCount);
    if (colourCount > (1u << (bitCount > 8 ? 0 : bitCount)))
        return {};
    const ULONGLONG colourStride = ((width * bitCount + 31) / 32) * 4;
    const ULONGLONG maskStride = ((width + 31) / 32) * 4;
    // The table begins after the header's stated size, so headers longer than 40 bytes work too.
    const ULONGLONG colourTable = headerSize;
    const ULONGLONG colourBits = colourTable + 4ull * colourCount;
    const ULONGLONG maskBits = colourBits + colourStride * height;
    // A 32 x 32 icon at 4 bits needs 40 + 64 + 512 + 128 = 744 bytes. The mask must be present
    // even when alpha later makes it unnecessary.
    if (maskBits + maskStride * height > size)
        return {};

    QRgb colours[256];
    for (DWORD i = 0; i < colourCount; ++i) {
        const BYTE* p = bytes + colourTable + 4 * i;
        colours[i] = qRgb(p[2], p[1], p[0]);
    }
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    // One pixel with non-zero alpha is enough. If all are zero, the alpha bytes carry no mask, and
    // using them would make the whole icon invisible.
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom-up.
        const BYTE* row = bytes + colourBits + colourStride * static_cast<ULONGLONG>(height - 1 - y);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            line[x] = PixelOf(row, x, bitCount, colours, colourCount);
            anyAlpha = anyAlpha || (bitCount == 32 && qAlpha(line[x]) != 0);
        }
    }
    // A 32-bit image with alpha is its own mask; every other takes the AND
    // mask: a set bit leaves the pixel out.
    if (anyAlpha)
        return image;
    for (int y = 0; y < height; ++y) {
        const BYTE* row = bytes + maskBits + maskStride * static_cast<ULONGLONG>(height - 1 - y);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1.
            const bool transparent = (row[x / 8] >> (7 - x % 8)) & 1;
            // Kept pixels are forced opaque, which matters for 32-bit pixels whose stored alpha is
            // 0.
            line[x] = transparent ? qRgba(0, 0, 0, 0) : (line[x] | 0xFF000000u);
        }
    }
    return image;
}

} // namespace

QImage DecodeIconImage(const BYTE* bytes, size_t size)
{
    if (!bytes)
        return {};
    if (size >= sizeof kPngSignature && std::memcmp(bytes, kPngSignature, sizeof kPngSignature) == 0)
        return DecodePng(bytes, size);
    return DecodeBitmap(bytes, size);
}

} // namespace platform::gdi
