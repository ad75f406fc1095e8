#pragma once
// The clipboard program that the map-server menu starts: the program the
// environment file's "kivclip" names, as a stored path or as the name of
// an installed program, else "kivclip" where installed programs are found
// (apppaths.h). User-interface thread only.

#include "platform/core/cstring.h"

// Starts the program without arguments and leaves it running on its own;
// when there is none to start, tells the person so and returns FALSE.
BOOL StartClipboardProgram(const CString& setting);
