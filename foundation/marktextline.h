#pragma once
// The text-mark line of the controls' text and result files: one mark a
// line, fields separated by TAB (title, latitude, longitude as
// "d/m/ms", placement, leader flag, leader latitude and longitude, and the
// data string when there is one), CR LF on disk. Both editions of the map
// control read and write it.
//
// The reader takes a line only when it has the seven or eight fields the
// writer writes, each of the form it writes and within its bound; any
// other line is refused, so that a damaged line costs that mark only.
// Fields are split at TABs first, so titles and data keep their blanks
// (blanks around a number are skipped, and those after the data string
// dropped, as the scanning drops them); a line that does not read so is
// split at any white space, as lines written by hand with blanks between
// the fields have always been read. The writer turns a TAB or line end
// inside a title or data string into a blank, so that every line it writes
// reads back. Pure functions.

#include "foundation/latlong.h"

#include "platform/core/cstring.h"
#include "platform/core/wintypes.h"

#include <functional>
#include <string_view>
#include <vector>

struct CMarkTextLine {
    CString title;
    CLatLong position;
    UINT placement = 1;
    BOOL leader = FALSE;
    CLatLong leaderPoint;  // the position again without a leader
    CString data;
};

// Titles (and so any text field) hold at most 255 bytes, data strings at
// most 4095.
constexpr size_t kMarkTitleLimit = 255;
constexpr size_t kMarkDataLimit = 4095;

// The line without its end; false for a damaged one.
bool ParseMarkTextLine(std::string_view line, CMarkTextLine& out);
// The line with its LF.
CString FormatMarkTextLine(const CMarkTextLine& mark);

// Hands each line of the text file (CR LF or LF stripped) to the reader
// and counts in skipped the lines it refuses and those longer than 4095
// bytes, which are never handed on; FALSE when the file cannot be opened.
BOOL ReadMarkTextFile(const CString& path, const std::function<bool(const CString&)>& reader, int* skipped);
// Writes the lines (each ending in LF, written CR LF) to a temporary file
// that replaces the file once complete; FALSE, the old file untouched,
// when that fails.
BOOL WriteMarkTextFile(const CString& path, const std::vector<CString>& lines);
