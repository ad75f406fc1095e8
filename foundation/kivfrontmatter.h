#pragma once
// The front matter that block image files and palette files share: the
// magic "KORU" and the file's kind, a 36-byte header, 256 palette entries of
// (blue, green, red, reserved) and a 300-byte info block.

#include "platform/core/wintypes.h"

#include <cstddef>

class CFile;

struct CKivFrontMatter {
    static constexpr size_t kHeaderOffset = 8;
    static constexpr size_t kPaletteOffset = 44;
    static constexpr size_t kInfoOffset = 1068;
    static constexpr size_t kSize = 1368;

    // Reads it from the start of the file. A file that does not begin with
    // "KORU" and the given kind, or is too short to hold the front matter,
    // raises the file exception, cause generic, naming the file and which
    // of the two it is.
    void Read(CFile& file, const char (&kind)[5]);
    // What is wrong with a file too short for it (CP932).
    static const char* TooShortText();

    BYTE magic[8];
    BYTE header[36];
    BYTE palette[1024];
    BYTE info[300];
};

// The unsigned 32-bit little-endian value at bytes.
DWORD LittleEndian32(const BYTE* bytes);
