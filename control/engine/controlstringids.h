#pragma once
// Identifiers of the second-edition control's string table beyond the
// foundation's (foundation/stringids.h): keys that only this control reads,
// some under identifiers the program gives other keys. The texts live in
// resources/vstrnct2ocx/strings.txt.

#include "platform/core/wintypes.h"

namespace vstrnct2 {

enum : UINT {
    // Section "environ" of a book's INI file.
    IDS_KEY_INTERNETLIST = 428,
    IDS_KEY_SEARCHFILE = 434,
    IDS_KEY_INTERNETGENRE = 437,
    IDS_KEY_SEARCHDB = 952,  // "searchdbfile", the program's 903
};

} // namespace vstrnct2
