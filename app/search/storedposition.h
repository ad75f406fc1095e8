#pragma once
// Positions as the search database stores them: a pair of scrambled
// 32-bit values that decode to latitude and longitude in milliseconds of
// arc. Pure functions.

#include "foundation/latlong.h"
#include "platform/com/olevariant.h"

// The stored pair in degrees, the longitude folded into -180..180; false
// when the bytes do not decode.
bool DecodeStoredPosition(DWORD first, DWORD second, CLatLong& position);
// The same for two fields of a row; false also when either is null.
bool DecodeStoredPosition(const COleVariant& first, const COleVariant& second, CLatLong& position);
