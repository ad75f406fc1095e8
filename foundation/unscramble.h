#pragma once
// The XOR chain the older product's stored records are scrambled with; used
// by their import.

#include "platform/core/wintypes.h"

// Unscrambles length bytes of buffer in place with the key (applied from its
// last byte to its first); work, of at least length bytes, receives the same
// result. Returns 0.
int UnscrambleBytes(BYTE* buffer, BYTE* work, int length, const char* key, int keyLength);
