#pragma once
// Writes a block image file: one map sheet in palette indices, cut into
// tiles of 256 x 256 pixels that are compressed one by one, so that the
// system reads and decodes only the tiles it shows.

#include "atlaspalette.h"

#include <string>
#include <vector>

constexpr int kTileSize = 256;

struct CBlockImage {
    // The sheet title (CP932, at most 255 bytes).
    std::string title;
    // Paper size in micrometres; see PaperMicrometres.
    DWORD paperWidth = 0;
    DWORD paperHeight = 0;
    DWORD scale = 0;
    DWORD pixelsPerMetre = 0;
    // Position of the sheet's lower-left corner, milliseconds of arc in the
    // Tokyo datum.
    LONG originLatitude = 0;
    LONG originLongitude = 0;
    // Thousandths of a degree.
    DWORD rotation = 0;
    // 3 (the format's LZ scheme) or 4 (zlib).
    DWORD method = 4;
    int width = 0;
    int height = 0;
    // width x height palette indices, rows from the top.
    std::vector<BYTE> pixels;
};

// The paper size whose pixel count the system computes, as the truncation of
// paper x pixels per metre x 1e-6, as exactly `pixels`.
DWORD PaperMicrometres(int pixels, DWORD pixelsPerMetre);

// Tiles beyond the sheet's right and bottom edges are filled with index 0.
// Tiles that encode alike are stored once and share their data. The file
// carries the palette, which the system never draws with. Throws
// std::runtime_error naming the file when it cannot be written (an earlier
// file of that name is then left as it was), or when the sheet is not one
// the format can hold.
void WriteBlockImageFile(const std::string& nativePath, const CBlockImage& sheet, const CAtlasPalette& palette);
