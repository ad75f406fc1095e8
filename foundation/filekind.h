#pragma once
// What kind of file the program is asked to open, from its extension.

#include "platform/core/wintypes.h"

enum : int {
    FILEKIND_SCRIPT = 1,       // ".mps", a map-server script
    FILEKIND_HYPERLINK = 2,    // ".rdd"
    FILEKIND_PHOTO = 3,        // ".jpg", ".jpeg", ".jpe", ".tif"
    FILEKIND_POINTS = 10,      // ".rdc"
    FILEKIND_POINTLIST = 11,   // ".csv", comma-separated points
    FILEKIND_OTHER = 99,       // any other extension, or none
};

// The extension is the text after the last '.' of the file's name (not of a
// folder's), compared without regard to case.
int GetFileKind(const char* path);
