#include "packeddib.h"

#include <algorithm>
#include <bit>
#include <climits>

namespace platform::gdi {

namespace {

// Headers from 52 bytes on carry the colour masks themselves; a 40-byte
// one (or one up to 52 bytes) has them follow it.
constexpr DWORD kHeaderWithMasks = 52;
constexpr DWORD kMaskBytes = 12;
constexpr QRgb kBlack = 0xFF000000u;

DWORD Le32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24); }
WORD Le16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

// A colour channel of 16-bit and 32-bit pixels: where its mask starts and
// how many bits it spans, widened or narrowed to 8 bits.
BYTE Channel(DWORD pixel, DWORD mask)
{
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const DWORD value = (pixel & mask) >> shift;
    const int bits = std::bit_width(mask >> shift);
    if (bits >= 8)
        return static_cast<BYTE>(value >> (bits - 8));
    const DWORD most = (1u << bits) - 1;
    return static_cast<BYTE>((value * 255 + most / 2) / most);
}

QRgb MaskedPixel(DWORD pixel, const DWORD* masks)
{
    return qRgb(Channel(pixel, masks[0]), Channel(pixel, masks[1]), Channel(pixel, masks[2]));
}

// A row of 24-bit pixels (blue, green, red), each taken from the source
// column given, or side by side without columns.
void ConvertBgrRow(QRgb* out, int count, const BYTE* in, const int* columns)
{
    for (int i = 0; i < count; ++i) {
        const BYTE* pixel = in + 3 * (columns ? columns[i] : i);
        out[i] = qRgb(pixel[2], pixel[1], pixel[0]);
    }
}

// Colours of a row of 8-bit pixels, each taken from the source column given
// (or the next one along when no columns are given). Four pixels are read
// before any is written: the writes could otherwise alias the bytes still to
// be read, and every read would wait for the write before it. Table look-ups
// do not vectorise without gather instructions, and GCC's emulation of them
// is slower than plain loads, so it is kept from trying.
#if defined(__GNUC__) && !defined(__clang__)
[[gnu::optimize("no-tree-vectorize")]]
#endif
void LookUpRow(QRgb* out, int count, const BYTE* in, const int* columns, const QRgb* colors)
{
    const auto pixel = [&](int i) { return colors[in[columns ? columns[i] : i]]; };
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const QRgb a = pixel(i), b = pixel(i + 1), c = pixel(i + 2), d = pixel(i + 3);
        out[i] = a;
        out[i + 1] = b;
        out[i + 2] = c;
        out[i + 3] = d;
    }
    for (; i < count; ++i)
        out[i] = pixel(i);
}

bool KnownBitCount(WORD bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; }

} // namespace

std::optional<DibLayout> ReadDibLayout(const void* info, size_t infoSize)
{
    const auto* p = static_cast<const BYTE*>(info);
    if (!p || infoSize < 4)
        return std::nullopt;
    DibLayout layout;
    layout.headerSize = Le32(p);
    const bool core = layout.headerSize == kCoreHeaderSize;
    if ((!core && layout.headerSize < 16) || layout.headerSize > infoSize)
        return std::nullopt;
    DWORD imageSize = 0;
    DWORD coloursUsed = 0;
    if (core) {
        layout.width = Le16(p + 4);
        layout.height = Le16(p + 6);
        layout.bitCount = Le16(p + 10);
        layout.colourEntry = 3;
    } else {
        const auto height = static_cast<LONG>(Le32(p + 8));
        if (height == LONG{INT_MIN})
            return std::nullopt;
        layout.width = static_cast<LONG>(Le32(p + 4));
        layout.topDown = height < 0;
        layout.height = height < 0 ? -height : height;
        layout.bitCount = Le16(p + 14);
        layout.compression = layout.headerSize >= 20 ? Le32(p + 16) : BI_RGB;
        imageSize = layout.headerSize >= 24 ? Le32(p + 20) : 0;
        coloursUsed = layout.headerSize >= 36 ? Le32(p + 32) : 0;
    }
    const WORD bits = layout.bitCount;
    if (layout.width <= 0 || layout.height <= 0 || !KnownBitCount(bits))
        return std::nullopt;
    // An indexed bitmap names at most the colours its indices reach; a
    // deeper one may carry a table of up to 256 colours for the display.
    layout.colourCount = coloursUsed != 0 ? coloursUsed : (bits <= 8 ? 1u << bits : 0);
    if (layout.colourCount > (bits <= 8 ? 1u << bits : 256u))
        return std::nullopt;
    size_t maskBytes = 0;
    switch (layout.compression) {
    case BI_RGB: {
        // 5 bits a colour in 16 bits, 8 in 32.
        const DWORD shortMasks[3] = {0x7C00, 0x03E0, 0x001F};
        const DWORD longMasks[3] = {0xFF0000, 0x00FF00, 0x0000FF};
        if (bits == 16 || bits == 32)
            std::copy_n(bits == 16 ? shortMasks : longMasks, 3, layout.masks);
        break;
    }
    case BI_BITFIELDS: {
        if ((bits != 16 && bits != 32) || layout.headerSize < kInfoHeaderSize)
            return std::nullopt;
        const size_t at = layout.headerSize >= kHeaderWithMasks ? kInfoHeaderSize : layout.headerSize;
        maskBytes = layout.headerSize >= kHeaderWithMasks ? 0 : kMaskBytes;
        if (at + kMaskBytes > infoSize)
            return std::nullopt;
        for (int i = 0; i < 3; ++i)
            layout.masks[i] = Le32(p + at + 4 * i);
        break;
    }
    case BI_RLE8:
    case BI_RLE4:
        // Runs fill rows from the bottom up, and are unpacked whole.
        if (bits != (layout.compression == BI_RLE8 ? 8 : 4) || layout.topDown || imageSize == 0 ||
            layout.Pixels() > kMaxDibPixels)
            return std::nullopt;
        break;
    default:
        return std::nullopt;
    }
    layout.colourTable = layout.headerSize + maskBytes;
    layout.bitsOffset = layout.colourTable + size_t{layout.colourCount} * layout.colourEntry;
    if (layout.bitsOffset > infoSize)
        return std::nullopt;
    layout.stride = (static_cast<size_t>(layout.width) * bits + 31) / 32 * 4;
    if (layout.compression == BI_RLE8 || layout.compression == BI_RLE4) {
        layout.imageSize = imageSize;
    } else {
        if (layout.stride > std::numeric_limits<size_t>::max() / static_cast<size_t>(layout.height))
            return std::nullopt;
        layout.imageSize = layout.stride * static_cast<size_t>(layout.height);
    }
    return layout;
}

std::optional<DibLayout> ReadPackedDibLayout(const void* dib, size_t size)
{
    std::optional<DibLayout> layout = ReadDibLayout(dib, size);
    if (layout && layout->imageSize > size - layout->bitsOffset)
        return std::nullopt;
    return layout;
}

QByteArray PackedDibOfBmpFile(const void* file, size_t size)
{
    const auto* bytes = static_cast<const BYTE*>(file);
    if (!bytes || size < kBmpFileHeaderSize || bytes[0] != 'B' || bytes[1] != 'M')
        return {};
    const BYTE* dib = bytes + kBmpFileHeaderSize;
    const size_t dibSize = size - kBmpFileHeaderSize;
    const std::optional<DibLayout> layout = ReadDibLayout(dib, dibSize);
    if (!layout)
        return {};
    const DWORD offset = Le32(bytes + 10);
    const size_t rows = offset == 0 ? layout->bitsOffset : size_t{offset} - std::min<size_t>(offset, kBmpFileHeaderSize);
    if (rows < layout->bitsOffset || rows > dibSize || layout->imageSize > dibSize - rows)
        return {};
    QByteArray packed(reinterpret_cast<const char*>(dib), static_cast<qsizetype>(layout->bitsOffset));
    packed.append(reinterpret_cast<const char*>(dib + rows), static_cast<qsizetype>(layout->imageSize));
    return packed;
}

bool CDibPixels::Open(const void* info, size_t infoSize, const void* bits, size_t bitsSize)
{
    m_layout = DibLayout();
    m_bits = nullptr;
    m_unpacked.clear();
    const std::optional<DibLayout> layout = ReadDibLayout(info, infoSize);
    if (!bits || !layout || layout->imageSize > bitsSize)
        return false;
    const auto* table = static_cast<const BYTE*>(info) + layout->colourTable;
    for (DWORD i = 0; i < 256; ++i) {
        const BYTE* entry = table + i * layout->colourEntry;
        // An index past the colour table is black, not a read past it.
        m_colours[i] = i < layout->colourCount ? qRgb(entry[2], entry[1], entry[0]) : kBlack;
    }
    m_layout = *layout;
    m_bits = static_cast<const BYTE*>(bits);
    if (m_layout.compression == BI_RLE8 || m_layout.compression == BI_RLE4)
        Unpack(m_bits, m_layout.imageSize);
    return true;
}

bool CDibPixels::OpenPacked(const void* dib, size_t size)
{
    const std::optional<DibLayout> layout = ReadDibLayout(dib, size);
    return layout && Open(dib, size, static_cast<const BYTE*>(dib) + layout->bitsOffset, size - layout->bitsOffset);
}

// Runs of one index and runs of indices given one by one, with codes for
// the end of a row, the end of the bitmap and a jump right and up. Pixels
// no run reaches keep index 0; what reaches past a row's end or the top
// row is left out, and data that ends early ends the bitmap.
void CDibPixels::Unpack(const BYTE* data, size_t size)
{
    const size_t width = static_cast<size_t>(m_layout.width);
    const int height = m_layout.height;
    const bool four = m_layout.compression == BI_RLE4;
    m_unpacked.assign(width * static_cast<size_t>(height), 0);
    size_t x = 0;
    int row = 0;  // from the bottom
    const auto put = [&](BYTE index) {
        if (x < width)
            m_unpacked[static_cast<size_t>(height - 1 - row) * width + x++] = index;
    };
    const auto nibble = [](BYTE pair, size_t i) { return static_cast<BYTE>(i % 2 == 0 ? pair >> 4 : pair & 0x0F); };
    size_t at = 0;
    while (at + 2 <= size && row < height) {
        const BYTE count = data[at];
        const BYTE code = data[at + 1];
        at += 2;
        if (count != 0) {
            for (size_t i = 0; i < count; ++i)
                put(four ? nibble(code, i) : code);
        } else if (code == 0) {
            x = 0;
            ++row;
        } else if (code == 1) {
            return;
        } else if (code == 2) {
            if (at + 2 > size)
                return;
            x = std::min(width, x + data[at]);
            row += data[at + 1];
            at += 2;
        } else {
            const size_t bytes = four ? (code + 1u) / 2 : code;
            for (size_t i = 0; i < code; ++i) {
                const size_t from = at + (four ? i / 2 : i);
                if (from >= size)
                    return;
                put(four ? nibble(data[from], i) : data[from]);
            }
            at += (bytes + 1) & ~size_t{1};  // runs end on a 16-bit boundary
        }
    }
}

const BYTE* CDibPixels::Row(int y) const
{
    if (!m_unpacked.empty())
        return m_unpacked.data() + static_cast<size_t>(y) * static_cast<size_t>(m_layout.width);
    const int stored = m_layout.topDown ? y : m_layout.height - 1 - y;
    return m_bits + static_cast<size_t>(stored) * m_layout.stride;
}

void CDibPixels::ReadRow(int y, int x, int count, const int* columns, QRgb* out) const
{
    const BYTE* row = Row(y);
    const auto column = [&](int i) { return static_cast<size_t>(columns ? columns[i] : x + i); };
    const WORD bits = m_unpacked.empty() ? m_layout.bitCount : 8;
    switch (bits) {
    case 8:
        LookUpRow(out, count, columns ? row : row + x, columns, m_colours);
        break;
    case 24:
        ConvertBgrRow(out, count, columns ? row : row + 3 * static_cast<size_t>(x), columns);
        break;
    case 16:
        for (int i = 0; i < count; ++i)
            out[i] = MaskedPixel(Le16(row + 2 * column(i)), m_layout.masks);
        break;
    case 32:
        if (m_layout.compression == BI_RGB) {
            for (int i = 0; i < count; ++i) {
                const BYTE* pixel = row + 4 * column(i);
                out[i] = qRgb(pixel[2], pixel[1], pixel[0]);
            }
        } else {
            for (int i = 0; i < count; ++i)
                out[i] = MaskedPixel(Le32(row + 4 * column(i)), m_layout.masks);
        }
        break;
    default: {
        // 1 and 4 bits: the leftmost pixel in the highest bits.
        const DWORD mask = (1u << bits) - 1;
        for (int i = 0; i < count; ++i) {
            const size_t bit = column(i) * bits;
            out[i] = m_colours[(row[bit / 8] >> (8 - bits - bit % 8)) & mask];
        }
        break;
    }
    }
}

QImage CDibPixels::ToImage() const
{
    if (!IsOpen() || m_layout.Pixels() > kMaxDibPixels)
        return {};
    QImage image(m_layout.width, m_layout.height, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    for (int y = 0; y < m_layout.height; ++y)
        ReadRow(y, 0, m_layout.width, nullptr, reinterpret_cast<QRgb*>(image.scanLine(y)));
    return image;
}

} // namespace platform::gdi
