#pragma once
// ShellExecute with the verb "open": the desktop's handler for a URL, or
// for a file by its kind. Results as the old platform gave them: above 32
// when the handler took it. User-interface thread only.

#include "winmsg.h"

enum : int { SE_ERR_FNF = 2, SE_ERR_NOASSOC = 31, kShellExecuted = 33 };

// lpszFile is a URL with its scheme, or a stored path (CP932). Parameters
// and directory are not used by "open" on the desktop; any verb other
// than "open" (or none) finds no handler.
int ShellExecute(HWND hWnd, const char* lpszVerb, const char* lpszFile, const char* lpszParameters,
                 const char* lpszDirectory, int nShowCmd);
