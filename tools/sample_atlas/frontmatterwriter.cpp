/*
 * Builds the front matter as one string of fixed size, zero except for the two marks and the
 * palette, and sets 32-bit fields in it by offset.
 */
#include "frontmatterwriter.h"

#include <cassert>

std::string FrontMatter(std::string_view kind, const CAtlasPalette& palette)
{
    assert(kind.size() == 4);
    std::string bytes(CKivFrontMatter::kSize, '\0');
    bytes.replace(0, 4, "KORU");
    bytes.replace(4, 4, kind);
    for (size_t index = 0; index < palette.size(); ++index) {
        const size_t at = CKivFrontMatter::kPaletteOffset + index * 4;
        bytes[at] = static_cast<char>(GetBValue(palette[index]));
        bytes[at + 1] = static_cast<char>(GetGValue(palette[index]));
        bytes[at + 2] = static_cast<char>(GetRValue(palette[index]));
    }
    return bytes;
}

void PutLittleEndian32(std::string& bytes, size_t offset, DWORD value)
{
    // Lowest byte first: 0x12345678 is stored as 78 56 34 12. The string must already reach offset
    // + 3.
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}
