#pragma once
// Where a block image file keeps its fields (offsets from the start of the
// file of unsigned 32-bit little-endian values), and the sheet size the
// system takes from them; for the reader and for the tools that write such
// files.

#include "platform/core/wintypes.h"

#include <cstddef>

struct CBlrLayout {
    static constexpr size_t kTileWidthOffset = 12;
    static constexpr size_t kTileHeightOffset = 16;
    static constexpr size_t kColumnsOffset = 20;
    static constexpr size_t kRowsOffset = 24;
    static constexpr size_t kMethodOffset = 32;
    static constexpr size_t kPixelsPerMetreOffset = 36;
    static constexpr size_t kTitleOffset = 1072;  // zero-terminated
    static constexpr size_t kPaperWidthOffset = 1328;  // micrometres
    static constexpr size_t kPaperHeightOffset = 1332;
    static constexpr size_t kScaleOffset = 1336;
    static constexpr size_t kOriginLatitudeOffset = 1344;  // signed, milliseconds of arc
    static constexpr size_t kOriginLongitudeOffset = 1348;
    static constexpr size_t kRotationOffset = 1352;  // thousandths of a degree
    // Rows from the top, an (offset, size) pair for each tile.
    static constexpr size_t kIndexOffset = 1368;
    static constexpr size_t kIndexEntrySize = 8;

    // The pixels of a paper side: the truncation of micrometres x pixels per
    // metre x 1e-6; -1 when that is larger than a picture can be.
    static LONGLONG SheetPixels(DWORD micrometres, DWORD pixelsPerMetre);
};
