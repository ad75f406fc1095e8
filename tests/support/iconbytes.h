#pragma once
// Icon files, icon images and icon group directories spelled out from their
// byte layout, and the three images the icon tests share (16×16 with 4 bits
// a pixel, 32×32 with 8, 48×48 with 32 and alpha) with the colour each
// pixel should show.

#include "support/bytewriter.h"

#include <QByteArray>
#include <QColor>
#include <QImage>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace icontest {

using Bytes = std::vector<std::uint8_t>;
using PixelFunction = std::function<QRgb(int x, int y)>;
using MaskFunction = std::function<bool(int x, int y)>;

// A device-independent bitmap of an icon: the 40-byte header (its height
// counts the mask too), the colour table, the colour rows bottom-up and the
// AND mask's rows bottom-up, each row padded to 4 bytes. pixel gives a
// palette index for 1 to 8 bits, else the colour (with alpha for 32 bits).
inline Bytes DibImage(int width, int height, int bitCount, const std::vector<QRgb>& palette,
                      const PixelFunction& pixel, const MaskFunction& masked)
{
    ByteWriter out;
    out.u32(40).i32(width).i32(height * 2).u16(1).u16(static_cast<std::uint16_t>(bitCount)).u32(0).u32(0);
    out.i32(0).i32(0).u32(static_cast<std::uint32_t>(palette.size())).u32(0);
    for (QRgb colour : palette)
        out.u8(static_cast<std::uint8_t>(qBlue(colour)))
            .u8(static_cast<std::uint8_t>(qGreen(colour)))
            .u8(static_cast<std::uint8_t>(qRed(colour)))
            .u8(0);
    const size_t colourStride = ((width * bitCount + 31) / 32) * 4;
    for (int y = height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(colourStride, 0);
        for (int x = 0; x < width; ++x) {
            const QRgb value = pixel(x, y);
            if (bitCount <= 8) {
                const int perByte = 8 / bitCount;
                row[x / perByte] |= static_cast<std::uint8_t>(value << (8 - bitCount * (x % perByte + 1)));
            } else {
                const size_t at = static_cast<size_t>(x) * (bitCount / 8);
                row[at] = static_cast<std::uint8_t>(qBlue(value));
                row[at + 1] = static_cast<std::uint8_t>(qGreen(value));
                row[at + 2] = static_cast<std::uint8_t>(qRed(value));
                if (bitCount == 32)
                    row[at + 3] = static_cast<std::uint8_t>(qAlpha(value));
            }
        }
        out.bytes().insert(out.bytes().end(), row.begin(), row.end());
    }
    const size_t maskStride = ((width + 31) / 32) * 4;
    for (int y = height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(maskStride, 0);
        for (int x = 0; x < width; ++x)
            if (masked(x, y))
                row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        out.bytes().insert(out.bytes().end(), row.begin(), row.end());
    }
    return out.bytes();
}

struct Entry {
    int width;
    int height;
    int bitCount;
    Bytes image;
};

// An icon file: the 6-byte header, one 16-byte entry per image with its
// byte count and offset, then the images in order.
inline Bytes IconFile(const std::vector<Entry>& entries)
{
    ByteWriter out;
    out.u16(0).u16(1).u16(static_cast<std::uint16_t>(entries.size()));
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * entries.size());
    for (const Entry& e : entries) {
        out.u8(static_cast<std::uint8_t>(e.width)).u8(static_cast<std::uint8_t>(e.height));
        out.u8(e.bitCount < 8 ? static_cast<std::uint8_t>(1 << e.bitCount) : 0).u8(0);
        out.u16(1).u16(static_cast<std::uint16_t>(e.bitCount));
        out.u32(static_cast<std::uint32_t>(e.image.size())).u32(offset);
        offset += static_cast<std::uint32_t>(e.image.size());
    }
    for (const Entry& e : entries)
        out.bytes().insert(out.bytes().end(), e.image.begin(), e.image.end());
    return out.bytes();
}

// An icon group's directory: the same header, 14-byte entries whose last
// 16 bits name the RT_ICON resource of the image.
inline Bytes GroupDirectory(const std::vector<Entry>& entries, const std::vector<std::uint16_t>& iconIds)
{
    ByteWriter out;
    out.u16(0).u16(1).u16(static_cast<std::uint16_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        out.u8(static_cast<std::uint8_t>(e.width)).u8(static_cast<std::uint8_t>(e.height)).u8(0).u8(0);
        out.u16(1).u16(static_cast<std::uint16_t>(e.bitCount)).u32(static_cast<std::uint32_t>(e.image.size()));
        out.u16(iconIds[i]);
    }
    return out.bytes();
}

// One of the shared test images: how it is written and what it shows
// (a pixel left out is fully transparent).
struct TestImage {
    int width;
    int height;
    int bitCount;
    std::vector<QRgb> palette;
    PixelFunction stored;
    MaskFunction masked;
    PixelFunction shown;

    Entry AsEntry() const { return {width, height, bitCount, DibImage(width, height, bitCount, palette, stored, masked)}; }
};

inline std::vector<QRgb> Palette(int count, const std::function<QRgb(int)>& colour)
{
    std::vector<QRgb> palette;
    for (int i = 0; i < count; ++i)
        palette.push_back(colour(i));
    return palette;
}

// 16×16, 4 bits: colour (x + y) % 16, the top-left 4×4 corner masked out.
inline TestImage Image16()
{
    auto colour = [](int i) { return qRgb(i * 16, 255 - i * 16, i * 8); };
    auto masked = [](int x, int y) { return x < 4 && y < 4; };
    return {16, 16, 4, Palette(16, colour), [](int x, int y) { return QRgb((x + y) % 16); }, masked,
            [=](int x, int y) { return masked(x, y) ? 0u : colour((x + y) % 16); }};
}

// 32×32, 8 bits: colour (8x + y) % 256, the right-most 4 columns masked out.
inline TestImage Image32()
{
    auto colour = [](int i) { return qRgb(i, 255 - i, (i * 3) & 0xFF); };
    auto masked = [](int x, int) { return x >= 28; };
    return {32, 32, 8, Palette(256, colour), [](int x, int y) { return QRgb((8 * x + y) % 256); }, masked,
            [=](int x, int y) { return masked(x, y) ? 0u : colour((8 * x + y) % 256); }};
}

// 48×48, 32 bits with alpha: the lower half transparent by its alpha; the
// AND mask (top-left corner set) is not used when there is alpha.
inline TestImage Image48()
{
    auto colour = [](int x, int y) { return qRgb(x * 5, y * 5, 128); };
    return {48, 48, 32, {}, [=](int x, int y) { return y < 24 ? colour(x, y) : qRgba(x * 5, y * 5, 128, 0); },
            [](int x, int y) { return x < 8 && y < 8; }, [=](int x, int y) { return y < 24 ? colour(x, y) : 0u; }};
}

inline std::vector<TestImage> ThreeImages() { return {Image16(), Image32(), Image48()}; }

// The icon file of the three images.
inline Bytes ThreeImageFile()
{
    std::vector<Entry> entries;
    for (const TestImage& image : ThreeImages())
        entries.push_back(image.AsEntry());
    return IconFile(entries);
}

// Where a drawn image differs from what it should show over the
// background colour: "" when it does not, else the first pixel that does.
inline std::string Difference(const QImage& drawn, int left, int top, const TestImage& image, QRgb background)
{
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const QRgb shown = image.shown(x, y);
            const QRgb expected = qAlpha(shown) == 0 ? background : (shown | 0xFF000000u);
            if (drawn.pixel(left + x, top + y) != expected)
                return "pixel " + std::to_string(x) + "," + std::to_string(y);
        }
    return "";
}

// How many pixels of the square reaching that far around the point have a
// colour of the image's palette: an image shown there in a picture of
// other colours.
inline int PaletteColoursNear(const QImage& drawn, QPoint at, int reach, const TestImage& image)
{
    int count = 0;
    for (int y = at.y() - reach; y <= at.y() + reach; ++y)
        for (int x = at.x() - reach; x <= at.x() + reach; ++x)
            if (drawn.valid(x, y) && std::find(image.palette.begin(), image.palette.end(),
                                               drawn.pixel(x, y) | 0xFF000000u) != image.palette.end())
                ++count;
    return count;
}

// The bytes as the test HTTP server sends them.
inline QByteArray Served(const Bytes& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

} // namespace icontest
