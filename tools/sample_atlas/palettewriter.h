#pragma once
// Writes a palette file (magic "KORU" "PAL1"): one colouring of the atlas.

#include "atlaspalette.h"

#include <string>

// Throws std::runtime_error naming the file when it cannot be written; an
// earlier file of that name is then left as it was.
void WritePaletteFile(const std::string& nativePath, const CAtlasPalette& palette);
