#pragma once
// Device-independent bitmaps and BMP files spelled out from their byte
// layout, for the drawing tests and the fuzz target: a picture given as
// colour indices, written with a 12-byte core header or a header of 40
// bytes and more, with 1, 4, 8 or 24 bits a pixel, its rows bottom-up or
// top-down. Also the strip of two direction images that the tests of the
// icon marks draw.

#include "support/bytewriter.h"

#include <QtGui/QRgb>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bmptest {

struct DibForm {
    const char* name;
    std::uint32_t headerSize;  // 12, 40 or more (the fields past 40 are 0)
    std::uint16_t bitCount;    // 1, 4, 8 or 24
    bool topDown = false;
};

// The forms the loader and every drawing of a bitmap take.
inline std::vector<DibForm> EveryForm()
{
    std::vector<DibForm> forms;
    for (const std::uint16_t bits : {1, 4, 8, 24}) {
        forms.push_back({"12-byte header", 12, bits, false});
        forms.push_back({"40-byte header", 40, bits, false});
        forms.push_back({"40-byte header, top-down", 40, bits, true});
    }
    forms.push_back({"124-byte header", 124, 8, false});
    return forms;
}

// A picture: the index of every pixel (y = 0 is the top row) into its
// colours.
struct Picture {
    int width = 0;
    int height = 0;
    std::function<int(int x, int y)> index;
    std::vector<QRgb> colours;

    QRgb ColourAt(int x, int y) const { return colours[static_cast<size_t>(index(x, y))]; }
};

inline std::vector<std::uint8_t> PackedDib(const Picture& picture, const DibForm& form)
{
    ByteWriter dib;
    const bool core = form.headerSize == 12;
    const bool indexed = form.bitCount <= 8;
    // A core header's table always has an entry for every index.
    const size_t entries = !indexed ? 0 : core ? size_t{1} << form.bitCount : picture.colours.size();
    if (core) {
        dib.u32(12).u16(static_cast<std::uint16_t>(picture.width)).u16(static_cast<std::uint16_t>(picture.height));
        dib.u16(1).u16(form.bitCount);
    } else {
        dib.u32(form.headerSize).i32(picture.width).i32(form.topDown ? -picture.height : picture.height);
        dib.u16(1).u16(form.bitCount).u32(0).u32(0).i32(0).i32(0);
        dib.u32(static_cast<std::uint32_t>(entries)).u32(0);
        dib.repeat(0, form.headerSize - 40);
    }
    for (size_t i = 0; i < entries; ++i) {
        const QRgb colour = i < picture.colours.size() ? picture.colours[i] : 0;
        dib.u8(static_cast<std::uint8_t>(qBlue(colour)))
            .u8(static_cast<std::uint8_t>(qGreen(colour)))
            .u8(static_cast<std::uint8_t>(qRed(colour)));
        if (!core)
            dib.u8(0);
    }
    const size_t stride = (static_cast<size_t>(picture.width) * form.bitCount + 31) / 32 * 4;
    for (int stored = 0; stored < picture.height; ++stored) {
        const int y = form.topDown ? stored : picture.height - 1 - stored;
        std::vector<std::uint8_t> row(stride, 0);
        for (int x = 0; x < picture.width; ++x) {
            if (indexed) {
                // The leftmost pixel in the highest bits.
                const size_t bit = static_cast<size_t>(x) * form.bitCount;
                row[bit / 8] |= static_cast<std::uint8_t>(picture.index(x, y) << (8 - form.bitCount - bit % 8));
            } else {
                const QRgb colour = picture.ColourAt(x, y);
                row[3 * static_cast<size_t>(x)] = static_cast<std::uint8_t>(qBlue(colour));
                row[3 * static_cast<size_t>(x) + 1] = static_cast<std::uint8_t>(qGreen(colour));
                row[3 * static_cast<size_t>(x) + 2] = static_cast<std::uint8_t>(qRed(colour));
            }
        }
        dib.bytes().insert(dib.bytes().end(), row.begin(), row.end());
    }
    return dib.bytes();
}

// The BMP file of a packed bitmap: "BM", the file's size, two zero fields
// and where the rows start.
inline std::string BmpFile(const std::vector<std::uint8_t>& dib, std::uint32_t rowsOffset)
{
    ByteWriter file;
    file.text("BM").u32(static_cast<std::uint32_t>(14 + dib.size())).u16(0).u16(0).u32(14 + rowsOffset);
    file.bytes().insert(file.bytes().end(), dib.begin(), dib.end());
    return {file.bytes().begin(), file.bytes().end()};
}

constexpr QRgb kStripWhite = 0xFFFFFFFF;
constexpr QRgb kStripRed = 0xFFFF0000;
constexpr QRgb kStripGreen = 0xFF00FF00;
constexpr QRgb kStripBlue = 0xFF0000FF;
constexpr QRgb kStripBlack = 0xFF000000;
constexpr int kStripImage = 32;

// Two direction images 32 pixels square. The first has a red, a green and
// a blue quarter (top left, top right, bottom left) and a white one, which
// the marks leave clear; the second is black. With 1 bit a pixel there are
// only white and red: the first image's coloured quarters are red, and the
// second is red all over.
inline Picture StripPicture(std::uint16_t bitCount)
{
    const bool twoColours = bitCount == 1;
    Picture strip;
    strip.width = 2 * kStripImage;
    strip.height = kStripImage;
    strip.colours = twoColours ? std::vector<QRgb>{kStripWhite, kStripRed}
                               : std::vector<QRgb>{kStripWhite, kStripRed, kStripGreen, kStripBlue, kStripBlack};
    strip.index = [twoColours](int x, int y) {
        const int half = kStripImage / 2;
        int index = 4;
        if (x < kStripImage)
            index = y < half ? (x < half ? 1 : 2) : (x < half ? 3 : 0);
        return twoColours ? (index == 0 ? 0 : 1) : index;
    };
    return strip;
}

// The strip as a BMP file of the form.
inline std::string StripFile(const DibForm& form)
{
    const Picture strip = StripPicture(form.bitCount);
    const std::vector<std::uint8_t> dib = PackedDib(strip, form);
    const size_t stride = (static_cast<size_t>(strip.width) * form.bitCount + 31) / 32 * 4;
    return BmpFile(dib, static_cast<std::uint32_t>(dib.size() - stride * static_cast<size_t>(strip.height)));
}

} // namespace bmptest
