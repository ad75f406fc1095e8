#pragma once
// Spells out block image files and palette files from their byte layout,
// for tests, the fuzz target and the benchmarks: "KORU" and the kind, a
// 36-byte header, 256 palette entries (blue, green, red, reserved), a
// 300-byte info block, then (block image files) the tile index and the
// tiles' data.

#include "support/bytewriter.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

struct BlrSheet {
    std::uint32_t tileWidth = 8;
    std::uint32_t tileHeight = 4;
    std::uint32_t columns = 1;
    std::uint32_t rows = 1;
    std::uint32_t method = 3;
    std::uint32_t pixelsPerMetre = 10000;
    std::uint32_t paperWidth = 800;  // micrometres
    std::uint32_t paperHeight = 400;
    // Stored data of each tile, rows from the top; placed one after the
    // other after the index unless an index entry is given.
    std::vector<std::vector<std::uint8_t>> tiles;
    struct Entry {
        std::uint32_t offset;
        std::uint32_t size;
    };
    std::vector<Entry> index;  // empty: the entries that place the tiles
};

// The file's own palette is filled with one colour no test expects.
inline std::vector<std::uint8_t> BlrFileBytes(const BlrSheet& sheet)
{
    const std::size_t tileCount = std::size_t{sheet.columns} * sheet.rows;
    std::size_t dataSize = 0;
    for (const auto& tile : sheet.tiles)
        dataSize += tile.size();
    ByteWriter w;
    w.bytes().reserve(1368 + tileCount * 8 + dataSize);
    w.text("KORU").text("KIVB");
    w.u32(0).u32(sheet.tileWidth).u32(sheet.tileHeight).u32(sheet.columns).u32(sheet.rows).u32(0);
    w.u32(sheet.method).u32(sheet.pixelsPerMetre).u32(0);
    for (int i = 0; i < 256; ++i)
        w.u8(0x11).u8(0x22).u8(0x33).u8(0);
    w.u32(0).text("sheet").repeat(0, 256 - 5);
    w.u32(sheet.paperWidth).u32(sheet.paperHeight).u32(25000).u32(0);
    w.i32(35 * 3600000).i32(139 * 3600000).u32(0).repeat(0, 12);
    std::uint32_t offset = static_cast<std::uint32_t>(w.bytes().size() + tileCount * 8);
    for (std::size_t i = 0; i < tileCount; ++i) {
        if (i < sheet.index.size()) {
            w.u32(sheet.index[i].offset).u32(sheet.index[i].size);
            continue;
        }
        const std::uint32_t size = i < sheet.tiles.size() ? static_cast<std::uint32_t>(sheet.tiles[i].size()) : 0;
        w.u32(offset).u32(size);
        offset += size;
    }
    for (const auto& tile : sheet.tiles)
        w.bytes().insert(w.bytes().end(), tile.begin(), tile.end());
    return w.bytes();
}

// colors[i] is entry i as 0x00RRGGBB.
inline std::vector<std::uint8_t> PaletteFileBytes(const std::vector<std::uint32_t>& colors, const char* kind = "PAL1")
{
    ByteWriter w;
    w.text("KORU").text(kind).repeat(0, 36);
    for (std::size_t i = 0; i < 256; ++i) {
        const std::uint32_t c = i < colors.size() ? colors[i] : 0;
        w.u8(c & 0xFF).u8((c >> 8) & 0xFF).u8((c >> 16) & 0xFF).u8(0);
    }
    w.repeat(0, 300);
    return w.bytes();
}

// Method 3 spelled with literal runs only: control n - 1, then n bytes.
inline std::vector<std::uint8_t> Method3Literals(const std::vector<std::uint8_t>& pixels)
{
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < pixels.size(); i += 8) {
        const std::size_t n = std::min<std::size_t>(8, pixels.size() - i);
        out.push_back(static_cast<std::uint8_t>(n - 1));
        out.insert(out.end(), pixels.begin() + static_cast<std::ptrdiff_t>(i),
                   pixels.begin() + static_cast<std::ptrdiff_t>(i + n));
    }
    return out;
}

// Method 2 spelled with literal runs only: control n (up to 7), n bytes.
inline std::vector<std::uint8_t> Method2Literals(const std::vector<std::uint8_t>& pixels)
{
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < pixels.size(); i += 7) {
        const std::size_t n = std::min<std::size_t>(7, pixels.size() - i);
        out.push_back(static_cast<std::uint8_t>(n));
        out.insert(out.end(), pixels.begin() + static_cast<std::ptrdiff_t>(i),
                   pixels.begin() + static_cast<std::ptrdiff_t>(i + n));
    }
    return out;
}

// Method 4: a zlib stream.
inline std::vector<std::uint8_t> Deflated(const std::vector<std::uint8_t>& pixels)
{
    std::vector<std::uint8_t> stream(compressBound(pixels.size()));
    uLongf size = stream.size();
    compress(stream.data(), &size, pixels.data(), pixels.size());
    stream.resize(size);
    return stream;
}

// Tile pixels stored by a method, spelled as above.
inline std::vector<std::uint8_t> StoredTile(std::uint32_t method, const std::vector<std::uint8_t>& pixels)
{
    return method == 2 ? Method2Literals(pixels) : method == 4 ? Deflated(pixels) : Method3Literals(pixels);
}

// Method 3 for count (1 or more) bytes of one value: a literal, then
// repeats of the byte before (distance 1) of 3 to 33 bytes.
inline std::vector<std::uint8_t> Method3Fill(std::uint8_t value, std::size_t count)
{
    if (count < 4)
        return Method3Literals(std::vector<std::uint8_t>(count, value));
    std::vector<std::uint8_t> out{0x00, value};
    for (std::size_t left = count - 1; left > 0;) {
        std::size_t n = std::min<std::size_t>(33, left);
        if (left - n == 1 || left - n == 2)
            n -= 3 - (left - n);  // never leave a remainder shorter than a repeat
        out.push_back(static_cast<std::uint8_t>((n - 2) << 3));
        out.push_back(0x00);
        left -= n;
    }
    return out;
}

// A tile's pixels stored bottom-up from rows given top-down.
inline std::vector<std::uint8_t> BottomUp(const std::vector<std::uint8_t>& topDown, std::size_t width)
{
    std::vector<std::uint8_t> out;
    for (std::size_t row = topDown.size() / width; row-- > 0;)
        out.insert(out.end(), topDown.begin() + static_cast<std::ptrdiff_t>(row * width),
                   topDown.begin() + static_cast<std::ptrdiff_t>((row + 1) * width));
    return out;
}
