/*
 * Builds a block image file in memory and writes it in one go. WriteBlockImageFile checks the
 * sheet, fills in the header fields, reserves the tile index, then cuts, encodes and appends the
 * tiles one after another, entering each one's offset and length in the index. PaperMicrometres
 * gives the paper sizes that pass the check of the sheet's pixel counts.
 */
#include "blockimagewriter.h"

#include "frontmatterwriter.h"
#include "foundation/blrlayout.h"
#include "platform/files/atomicfile.h"
#include "tileencoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

namespace {

constexpr size_t kTitleCapacity = 256;

// One tile's indices in the file's order: rows bottom-up.
std::vector<BYTE> CutTile(const CBlockImage& sheet, int row, int column)
{
    // Starts as index 0 throughout, so that parts of the tile outside the sheet need no further
    // work.
    std::vector<BYTE> tile(kTileSize * kTileSize, 0);
    for (int line = 0; line < kTileSize; ++line) {
        const int y = row * kTileSize + (kTileSize - 1 - line);
        if (y >= sheet.height)
            continue;
        const int x0 = column * kTileSize;
        // In a sheet 2600 pixels wide, column 10 starts at 2560 and copies just 40 pixels; copying
        // more would run into the next sheet row.
        const int count = std::min(kTileSize, sheet.width - x0);
        std::memcpy(&tile[line * kTileSize], &sheet.pixels[static_cast<size_t>(y) * sheet.width + x0], count);
    }
    return tile;
}

} // namespace

DWORD PaperMicrometres(int pixels, DWORD pixelsPerMetre)
{
    // 2048 pixels at 10000 per metre give 204800 micrometres. Floating-point rounding and
    // truncation can put the first guess slightly off, so the loops move it up until it yields
    // enough pixels, then down to the smallest size that still does.
    auto paper = static_cast<DWORD>(std::ceil(pixels * 1e6 / pixelsPerMetre));
    while (CBlrLayout::SheetPixels(paper, pixelsPerMetre) < pixels)
        ++paper;
    while (paper > 0 && CBlrLayout::SheetPixels(paper - 1, pixelsPerMetre) >= pixels)
        --paper;
    return paper;
}

void WriteBlockImageFile(const std::string& nativePath, const CBlockImage& sheet, const CAtlasPalette& palette)
{
    const auto refuse = [&](const char* why) { throw std::runtime_error(nativePath + ": " + why); };
    if (sheet.method != 3 && sheet.method != 4)
        refuse("the compression method must be 3 or 4");
    if (sheet.width <= 0 || sheet.height <= 0 || sheet.pixels.size() != static_cast<size_t>(sheet.width) * sheet.height)
        refuse("the pixels do not match the sheet size");
    // The reader derives the pixel size from the paper size, so a mismatch would make it disagree
    // with the tiles stored here.
    if (CBlrLayout::SheetPixels(sheet.paperWidth, sheet.pixelsPerMetre) != sheet.width ||
        CBlrLayout::SheetPixels(sheet.paperHeight, sheet.pixelsPerMetre) != sheet.height)
        refuse("the paper size does not give the sheet size");
    if (sheet.title.size() >= kTitleCapacity)
        refuse("the title is too long");

    // Rounded up, so that a partly filled tile counts: 2560 pixels make 10 columns, 2600 make 11.
    const int columns = (sheet.width + kTileSize - 1) / kTileSize;
    const int rows = (sheet.height + kTileSize - 1) / kTileSize;
    std::string bytes = FrontMatter("KIVB", palette);
    PutLittleEndian32(bytes, CBlrLayout::kTileWidthOffset, kTileSize);
    PutLittleEndian32(bytes, CBlrLayout::kTileHeightOffset, kTileSize);
    PutLittleEndian32(bytes, CBlrLayout::kColumnsOffset, columns);
    PutLittleEndian32(bytes, CBlrLayout::kRowsOffset, rows);
    PutLittleEndian32(bytes, CBlrLayout::kMethodOffset, sheet.method);
    PutLittleEndian32(bytes, CBlrLayout::kPixelsPerMetreOffset, sheet.pixelsPerMetre);
    // Replaces as many bytes as it inserts, so the fields after the title keep their offsets.
    bytes.replace(CBlrLayout::kTitleOffset, sheet.title.size(), sheet.title);
    PutLittleEndian32(bytes, CBlrLayout::kPaperWidthOffset, sheet.paperWidth);
    PutLittleEndian32(bytes, CBlrLayout::kPaperHeightOffset, sheet.paperHeight);
    PutLittleEndian32(bytes, CBlrLayout::kScaleOffset, sheet.scale);
    PutLittleEndian32(bytes, CBlrLayout::kOriginLatitudeOffset, static_cast<DWORD>(sheet.originLatitude));
    PutLittleEndian32(bytes, CBlrLayout::kOriginLongitudeOffset, static_cast<DWORD>(sheet.originLongitude));
    PutLittleEndian32(bytes, CBlrLayout::kRotationOffset, sheet.rotation);

    // The index takes 8 bytes a tile, 640 for a sheet of 10 by 8 tiles. It must have its full size
    // before any tile is appended, because the offsets count from the start of the file.
    bytes.resize(CBlrLayout::kIndexOffset + static_cast<size_t>(rows) * columns * 8, '\0');
    std::unordered_map<std::string, DWORD> stored;  // encoded tile -> its offset
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const std::vector<BYTE> tile = CutTile(sheet, row, column);
            const std::vector<BYTE> encoded = sheet.method == 3 ? EncodeTileMethod3(tile.data(), tile.size())
                                                                : EncodeTileMethod4(tile.data(), tile.size());
            // The offset offered is the present end of the file. When an equal tile is already
            // stored, the map keeps the earlier offset and nothing is appended.
            auto [found, added] =
                stored.try_emplace(std::string(encoded.begin(), encoded.end()), static_cast<DWORD>(bytes.size()));
            if (added)
                bytes += found->first;
            // Entries run row by row: with 10 columns, row 1, column 2 is entry 12, 96 bytes into
            // the index.
            const size_t entry = CBlrLayout::kIndexOffset + (static_cast<size_t>(row) * columns + column) * 8;
            PutLittleEndian32(bytes, entry, found->second);
            PutLittleEndian32(bytes, entry + 4, static_cast<DWORD>(found->first.size()));
        }
    }
    if (const int error = platform::files::WriteFileAtomically(nativePath, bytes))
        throw std::runtime_error(nativePath + ": " + std::strerror(error));
}
