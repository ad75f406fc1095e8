#pragma once
// Where an installed program is: what its "App Paths" key says in the
// registry (strings 601 and 602 followed by the program's name, in
// HKEY_LOCAL_MACHINE), else the program of that name on PATH, or of its
// Linux spelling (lower case, without ".exe"). User-interface thread.

#include "platform/core/cstring.h"

// TRUE with the path when it was found; otherwise the path stays as it
// was, and the result is whether it is not empty.
BOOL FindAppPath(const char* lpszName, CString& path);

// "GpsDrvr.exe" -> "gpsdrvr": how a Windows program's name is spelled here.
CString LinuxProgramName(const char* lpszName);
