#include "blockimagewriter.h"

#include "frontmatterwriter.h"
#include "platform/files/atomicfile.h"
#include "tileencoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

namespace {

constexpr size_t kTileWidthOffset = 12;
constexpr size_t kTileHeightOffset = 16;
constexpr size_t kColumnsOffset = 20;
constexpr size_t kRowsOffset = 24;
constexpr size_t kMethodOffset = 32;
constexpr size_t kPixelsPerMetreOffset = 36;
constexpr size_t kTitleOffset = 1072;
constexpr size_t kTitleCapacity = 256;
constexpr size_t kPaperWidthOffset = 1328;
constexpr size_t kPaperHeightOffset = 1332;
constexpr size_t kScaleOffset = 1336;
constexpr size_t kOriginLatitudeOffset = 1344;
constexpr size_t kOriginLongitudeOffset = 1348;
constexpr size_t kRotationOffset = 1352;
constexpr size_t kIndexOffset = kFrontMatterSize;

int SheetPixels(DWORD paper, DWORD pixelsPerMetre)
{
    return static_cast<int>(std::trunc(static_cast<double>(paper) * pixelsPerMetre * 1e-6));
}

// One tile's indices in the file's order: rows bottom-up.
std::vector<BYTE> CutTile(const CBlockImage& sheet, int row, int column)
{
    std::vector<BYTE> tile(kTileSize * kTileSize, 0);
    for (int line = 0; line < kTileSize; ++line) {
        const int y = row * kTileSize + (kTileSize - 1 - line);
        if (y >= sheet.height)
            continue;
        const int x0 = column * kTileSize;
        const int count = std::min(kTileSize, sheet.width - x0);
        std::memcpy(&tile[line * kTileSize], &sheet.pixels[static_cast<size_t>(y) * sheet.width + x0], count);
    }
    return tile;
}

} // namespace

DWORD PaperMicrometres(int pixels, DWORD pixelsPerMetre)
{
    auto paper = static_cast<DWORD>(std::ceil(pixels * 1e6 / pixelsPerMetre));
    while (SheetPixels(paper, pixelsPerMetre) < pixels)
        ++paper;
    while (paper > 0 && SheetPixels(paper - 1, pixelsPerMetre) >= pixels)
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
    if (SheetPixels(sheet.paperWidth, sheet.pixelsPerMetre) != sheet.width ||
        SheetPixels(sheet.paperHeight, sheet.pixelsPerMetre) != sheet.height)
        refuse("the paper size does not give the sheet size");
    if (sheet.title.size() >= kTitleCapacity)
        refuse("the title is too long");

    const int columns = (sheet.width + kTileSize - 1) / kTileSize;
    const int rows = (sheet.height + kTileSize - 1) / kTileSize;
    std::string bytes = FrontMatter("KIVB", palette);
    PutLittleEndian32(bytes, kTileWidthOffset, kTileSize);
    PutLittleEndian32(bytes, kTileHeightOffset, kTileSize);
    PutLittleEndian32(bytes, kColumnsOffset, columns);
    PutLittleEndian32(bytes, kRowsOffset, rows);
    PutLittleEndian32(bytes, kMethodOffset, sheet.method);
    PutLittleEndian32(bytes, kPixelsPerMetreOffset, sheet.pixelsPerMetre);
    bytes.replace(kTitleOffset, sheet.title.size(), sheet.title);
    PutLittleEndian32(bytes, kPaperWidthOffset, sheet.paperWidth);
    PutLittleEndian32(bytes, kPaperHeightOffset, sheet.paperHeight);
    PutLittleEndian32(bytes, kScaleOffset, sheet.scale);
    PutLittleEndian32(bytes, kOriginLatitudeOffset, static_cast<DWORD>(sheet.originLatitude));
    PutLittleEndian32(bytes, kOriginLongitudeOffset, static_cast<DWORD>(sheet.originLongitude));
    PutLittleEndian32(bytes, kRotationOffset, sheet.rotation);

    bytes.resize(kIndexOffset + static_cast<size_t>(rows) * columns * 8, '\0');
    std::unordered_map<std::string, DWORD> stored;  // encoded tile -> its offset
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const std::vector<BYTE> tile = CutTile(sheet, row, column);
            const std::vector<BYTE> encoded = sheet.method == 3 ? EncodeTileMethod3(tile.data(), tile.size())
                                                                : EncodeTileMethod4(tile.data(), tile.size());
            auto [found, added] =
                stored.try_emplace(std::string(encoded.begin(), encoded.end()), static_cast<DWORD>(bytes.size()));
            if (added)
                bytes += found->first;
            const size_t entry = kIndexOffset + (static_cast<size_t>(row) * columns + column) * 8;
            PutLittleEndian32(bytes, entry, found->second);
            PutLittleEndian32(bytes, entry + 4, static_cast<DWORD>(found->first.size()));
        }
    }
    if (const int error = platform::files::WriteFileAtomically(nativePath, bytes))
        throw std::runtime_error(nativePath + ": " + std::strerror(error));
}
