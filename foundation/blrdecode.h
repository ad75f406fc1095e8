#pragma once
// The tile decoders of block image files: methods 2 and 3 of the format's
// own design, and method 4, a zlib stream. Each writes at most `capacity`
// bytes whatever its input and returns how many it wrote. Damaged input (a
// back-reference before the start of the output, a code cut short, a broken
// stream) ends the tile early; output that does not fit is dropped. Nothing
// is ever read or written outside the two buffers.

#include "platform/core/wintypes.h"

#include <cstddef>
#include <optional>

// Control byte t < 8: t + 1 literal bytes follow. Otherwise one more byte d:
// (t >> 3) + 2 bytes are repeated from ((t & 7) << 8 | d) + 1 bytes back.
size_t DecodeTileMethod3(const BYTE* input, size_t inputSize, BYTE* output, size_t capacity);

// Control byte t < 8: t literal bytes follow. Otherwise one more byte d:
// t - 8 bytes are repeated from d bytes back. A repeat of no bytes writes
// nothing whatever its distance; a repeat from 0 bytes back ends the tile.
size_t DecodeTileMethod2(const BYTE* input, size_t inputSize, BYTE* output, size_t capacity);

// A zlib stream inflated in one call.
size_t DecodeTileMethod4(const BYTE* input, size_t inputSize, BYTE* output, size_t capacity);

// Decodes by the file's method; nothing for a method the format does not have.
std::optional<size_t> DecodeTile(DWORD method, const BYTE* input, size_t inputSize, BYTE* output, size_t capacity);
