#pragma once
// The tile encoders of block image files, for the atlas generator: the
// system itself only decodes. Each takes one tile's palette indices (rows
// bottom-up, as the file holds them) and returns the stored data; decoding
// it gives exactly the input back.

#include "platform/core/wintypes.h"

#include <cstddef>
#include <vector>

// Method 3, the format's own LZ scheme: a control byte t < 8 is followed by
// t + 1 literal bytes; otherwise one more byte d follows and (t >> 3) + 2
// bytes (3 to 33) are repeated from ((t & 7) << 8 | d) + 1 bytes back (1 to
// 2048), one at a time, so that a copy may overlap what it writes.
std::vector<BYTE> EncodeTileMethod3(const BYTE* tile, size_t size);

// Method 4: a zlib stream, compressed as far as zlib goes.
std::vector<BYTE> EncodeTileMethod4(const BYTE* tile, size_t size);
