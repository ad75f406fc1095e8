#pragma once
// The palette list of an installation ("blrpalettelist" of its environment
// INI file), as the program's shelf and the map controls' read it: lines
// "name file", '#' beginning a comment; each palette file lies in the
// list's own folder. User-interface thread only, like the palettes.

#include <memory>
#include <vector>

class CKivPaletteFile;

// What becomes of a palette that cannot be had (a line with a name and no
// file, or a palette file that cannot be read): the program and the
// second-edition control stop at it; the 98-edition control leaves it out
// and keeps the others.
enum class PaletteListFaults { raise, leaveOut };

// The palettes in list order. Blank lines are passed over; a missing list
// raises the file exception naming it. With raise, a line with a name and
// no file raises the file exception naming the list, and a palette file
// that cannot be read raises its own.
std::vector<std::unique_ptr<CKivPaletteFile>> ReadPaletteList(const char* listPath,
                                                              PaletteListFaults faults = PaletteListFaults::raise);
