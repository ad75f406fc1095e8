// The packer of a PNG's rows, checked by zlib's own inflater (which also
// checks the header and the Adler-32 sum): pictures of every kind come
// back byte for byte, each row behind its filter byte, across blocks and
// with rows longer than the window, and rows that repeat the one above pack
// to a few bytes.

#include "app/export/pngdeflate.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A picture of width x height indexes from pixel(x, y), top row first.
struct Picture {
    size_t width;
    size_t height;
    Bytes pixels;

    // What the packed stream holds: each row behind filter byte 0.
    Bytes Stream() const
    {
        Bytes stream;
        for (size_t y = 0; y < height; ++y) {
            stream.push_back(0);
            stream.insert(stream.end(), pixels.begin() + static_cast<std::ptrdiff_t>(y * width),
                          pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * width));
        }
        return stream;
    }
    Bytes Packed() const { return PackPngRows(pixels.data(), static_cast<std::ptrdiff_t>(width), width, height); }
};

template <class Pixel>
Picture MakePicture(size_t width, size_t height, Pixel pixel)
{
    Picture picture{width, height, {}};
    for (size_t y = 0; y < height; ++y)
        for (size_t x = 0; x < width; ++x)
            picture.pixels.push_back(static_cast<std::uint8_t>(pixel(x, y)));
    return picture;
}

// Bytes that repeat no pattern: a linear congruential sequence's high bits.
std::uint8_t Noise(size_t x, size_t y)
{
    const std::uint32_t seed = static_cast<std::uint32_t>(x * 2654435761u + y * 40503u);
    return static_cast<std::uint8_t>((seed * 1103515245u + 12345u) >> 23);
}

Bytes Inflated(const Bytes& packed, size_t expected)
{
    Bytes out(expected + 16);
    uLongf size = static_cast<uLongf>(out.size());
    if (uncompress(out.data(), &size, packed.data(), static_cast<uLong>(packed.size())) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

TEST(PngDeflateTest, EveryKindOfPictureComesBackByteForByte)
{
    struct Case { const char* what; size_t width, height; std::uint8_t (*pixel)(size_t, size_t); };
    const Case cases[] = {
        {"one pixel", 1, 1, [](size_t, size_t) -> std::uint8_t { return 7; }},
        {"flat", 640, 480, [](size_t, size_t) -> std::uint8_t { return 42; }},
        {"noise over several blocks", 700, 200, Noise},
        {"every index in turn", 256, 3, [](size_t x, size_t y) { return static_cast<std::uint8_t>(x + y); }},
        {"columns", 640, 100, [](size_t x, size_t) { return static_cast<std::uint8_t>(x % 7 == 0 ? 3 : x % 5); }},
        {"bands", 97, 300, [](size_t, size_t y) { return static_cast<std::uint8_t>(y / 4); }},
        {"a map: flat with specks and lines", 640, 480,
         [](size_t x, size_t y) -> std::uint8_t {
             if (x == y || x == 320)
                 return 1;
             return Noise(x, y) < 8 ? Noise(y, x) : 200;
         }},
        {"rows longer than the window", 40000, 3,
         [](size_t x, size_t) { return static_cast<std::uint8_t>(x % 3 == 0 ? Noise(x, 0) : 9); }},
    };
    for (const Case& c : cases) {
        const Picture picture = MakePicture(c.width, c.height, c.pixel);
        const Bytes stream = picture.Stream();
        EXPECT_EQ(Inflated(picture.Packed(), stream.size()), stream) << c.what;
    }
    EXPECT_EQ(Inflated(PackPngRows(nullptr, 0, 0, 0), 0), Bytes()) << "nothing";
}

// Rows that repeat the one above are matched at the row's length: widths
// at the edges of deflate's distance codes, up to the window.
TEST(PngDeflateTest, EveryDistanceCodeOfTheRowAboveComesBackByteForByte)
{
    for (const size_t width : {1, 2, 3, 4, 6, 8, 24, 128, 255, 256, 257, 383, 384, 385, 1024, 1025, 4096, 8192,
                               12288, 16384, 24576, 24577, 32766, 32767}) {
        // Columns, so that nothing but the row above repeats a row.
        const Picture picture = MakePicture(width, 3, [](size_t x, size_t) { return Noise(x, 0); });
        const Bytes stream = picture.Stream();
        EXPECT_EQ(Inflated(picture.Packed(), stream.size()), stream) << width;
    }
}

// A bitmap's rows run bottom-up, padded to 4 bytes: the top row is the last
// one in memory and the padding is not packed.
TEST(PngDeflateTest, RowsAreTakenTopDownFromABottomUpPaddedBitmap)
{
    const Bytes bottomUp = {4, 5, 6, 0xEE, 1, 2, 3, 0xEE};
    const Bytes packed = PackPngRows(bottomUp.data() + 4, -4, 3, 2);
    EXPECT_EQ(Inflated(packed, 8), (Bytes{0, 1, 2, 3, 0, 4, 5, 6}));
}

TEST(PngDeflateTest, RowsRepeatingTheOneAboveAndFlatRowsPackToAFewBytes)
{
    // Columns have no runs along a row: only the row above matches.
    const Picture columns = MakePicture(640, 480, [](size_t x, size_t) { return x * 37 % 251; });
    EXPECT_LT(columns.Packed().size(), columns.pixels.size() / 100);
    const Picture flat = MakePicture(640, 480, [](size_t, size_t) { return 5; });
    EXPECT_LT(flat.Packed().size(), flat.pixels.size() / 200);
    // Noise stays about its size: each block's codes fit its bytes.
    const Picture noise = MakePicture(640, 100, Noise);
    EXPECT_LT(noise.Packed().size(), noise.pixels.size() + noise.pixels.size() / 50);
}

} // namespace
