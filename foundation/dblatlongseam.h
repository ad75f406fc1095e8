#pragma once
// SEAM: stands in for the decoding and encoding of the search databases'
// position columns until foundation/dblatlong.h lands with its tables; the
// signatures are that header's. Replace every include of this file by it
// and delete this file and its source then. Pure functions.

#include "platform/core/wintypes.h"

// The stored pair (a from the latitude column, b from the longitude column)
// as one value: the latitude in the low half, the longitude in the high half.
bool DecodeDbLatLong(DWORD a, DWORD b, ULONGLONG& decoded);
// The stored pair that decodes to first (latitude) and second (longitude).
bool EncodeDbLatLong(DWORD first, DWORD second, DWORD& a, DWORD& b);
