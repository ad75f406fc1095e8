#pragma once
// The front matter that block image files and palette files share, as the
// generator writes it: "KORU", the file's kind, a 36-byte header, 256
// palette entries of (blue, green, red, 0) and a 300-byte info block. Fields
// the system does not read are written as zeros.

#include "atlaspalette.h"
#include "foundation/kivfrontmatter.h"

#include <string>
#include <string_view>

// kind is "KIVB" or "PAL1". Returns the front matter with zero header and
// info fields; fill them with PutLittleEndian32 at their file offsets.
std::string FrontMatter(std::string_view kind, const CAtlasPalette& palette);

void PutLittleEndian32(std::string& bytes, size_t offset, DWORD value);
