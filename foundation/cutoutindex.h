#pragma once
// The index of the cut-outs (the environment's "cutfile"): one line per
// cut-out, its quoted name, a tab and its quoted folder. The program writes
// it when the cut-out dialog closes and reads it at the start to put the
// cut-outs back on its shelf; the second-edition control reads the same
// file as its list of user areas (name = area code, folder = data
// directory). Both read it here, so that a cut-out the one lists is one
// the other lists too.
// A name never holds a double quote (IsValidCutOutName); a folder may, and
// a tab too, so the folder runs to the line's last quote. A line break in
// a folder cannot be held: such a folder is never cut into. Texts are
// CP932, whose double-byte characters hold no quote, tab or line break.
// Pure functions, but for ReadCutOutIndex, which reads the file; any thread.

#include "platform/core/cstring.h"

#include <vector>

// "\"name\"\t\"folder\"\r\n".
CString CutOutIndexLine(const char* name, const char* folder);
// The name and folder of a line, a CR LF line end taken off or not; FALSE
// for a line that names no cut-out (a comment, a line that does not begin
// with a quote, an empty name or folder, no closing quote). Any separator
// may stand between the two quoted fields, and anything after the last
// quote is passed over.
BOOL ReadCutOutIndexLine(const CString& line, CString& name, CString& folder);
// Whether the index can hold the folder: no line break in it.
BOOL IsIndexableFolder(const char* folder);

// A cut-out of the index: its name and its book's INI file, the folder
// joined with the INI file's name.
struct CCutOutIndexEntry {
    CString m_strName;
    CString m_strIniFile;
};

// The cut-outs of the index file in its order, each book's INI file being
// iniName in the cut-out's folder. None for an empty path or a file that
// does not exist; a file that exists but cannot be opened or read raises
// the file exception naming it.
std::vector<CCutOutIndexEntry> ReadCutOutIndex(const char* path, const char* iniName);
