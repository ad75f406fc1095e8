#pragma once
// Reading a bitmap's pixels back as a device-independent bitmap, and the
// colour table of an 8-bit section, as the old platform's GetDIBits and
// SetDIBColorTable did.
// The context's thread only.

#include "gditypes.h"

class CBitmap;
class CDC;

// Sets entries of the colour table of the 8-bit section selected into the
// memory context; returns how many were set (0 without such a section).
UINT SetDIBColorTable(CDC* pDC, UINT start, UINT count, const RGBQUAD* colors);

// The bitmap's rows from start (counted from its bottom edge) as an
// uncompressed 8-bit or 24-bit bitmap of the header's width, bottom-up for
// a positive header height, else top-down (DIB_RGB_COLORS only).
// Without bits only the header's image size is filled in (rows padded to 4
// bytes). An 8-bit result maps each colour to the nearest entry of the
// section's own colour table, or of the palette selected into the context
// when the bitmap has none, and fills in that table; with neither it
// fails. Returns the number of rows, 0 on failure.
int GetDIBits(CDC* pDC, CBitmap* bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage);
