#pragma once
// The palette list of an installation ("blrpalettelist" of its environment
// INI file), as the program's shelf and the map controls' read it: lines
// "name file", '#' beginning a comment; each palette file lies in the
// list's own folder. User-interface thread only, like the palettes.

#include <memory>
#include <vector>

class CKivPaletteFile;

// The palettes in list order. Blank lines are passed over; a missing list,
// or a line with a name and no file, raises the file exception naming the
// list; a palette file that cannot be read raises its own.
std::vector<std::unique_ptr<CKivPaletteFile>> ReadPaletteList(const char* listPath);
