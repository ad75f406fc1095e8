#pragma once
// Packed device-independent bitmaps (a 40-byte or an older 12-byte header,
// the colour table, then the rows padded to 4 bytes): what their headers
// say, and loading one from a BMP file into global memory.
// Safe from any thread, one thread at a time per bitmap.

#include "platform/core/cstring.h"
#include "platform/core/wintypes.h"

DWORD DibHeaderSize(const void* dib);
WORD DibWidth(const void* dib);
WORD DibHeight(const void* dib);
// The entries of the colour table: the colours-used field when the header
// has one that is not 0, else 2, 16 or 256 by the bit count, 0 for more
// bits per pixel.
WORD DibNumColors(const void* dib);
// The colour table's size in bytes: 4 an entry, 3 after a 12-byte header.
WORD DibPaletteSize(const void* dib);
// Past the header, and past the colour masks of a 40-byte header's bit
// fields.
const BYTE* DibColorTable(const void* dib);
const BYTE* DibBits(const void* dib);

// The packed bitmap of a BMP file, locked in global memory (the caller
// unlocks and frees it through GlobalHandle); NULL when the file cannot be
// read, is no BMP file, or its sizes do not fit: the size field must hold
// at least the file header and no more than the file does, and the
// bitmap's header, colour table and rows must agree with what the size
// field gives as platform::gdi::CDibPixels reads them, so that whatever it
// gives can be drawn (also whole: no more than kMaxDibPixels pixels).
BYTE* LoadBmpFile(const CString& fileName);
