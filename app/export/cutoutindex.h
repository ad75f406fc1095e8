#pragma once
// The index of the cut-outs (the environment's "cutfile"): one line per
// cut-out, its quoted name, a tab and its quoted folder, read at the start
// to put the cut-outs back on the shelf and written when the cut-out dialog
// closes. A name never holds a double quote (IsValidCutOutName); a folder
// may, and a tab too, so the folder runs to the line's last quote. A line
// break in a folder cannot be held: such a folder is never cut into.
// Texts are CP932, whose double-byte characters hold no quote, tab or line
// break. Pure functions.

#include "platform/core/cstring.h"

// "\"name\"\t\"folder\"\r\n".
CString CutOutIndexLine(const char* name, const char* folder);
// The name and folder of a line, a CR LF line end taken off or not; FALSE
// for a line that names no cut-out (a comment, an empty name, no closing
// quote).
BOOL ReadCutOutIndexLine(const CString& line, CString& name, CString& folder);
// Whether the index can hold the folder: no line break in it.
BOOL IsIndexableFolder(const char* folder);
