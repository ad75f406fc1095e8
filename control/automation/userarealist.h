#pragma once
// A line of a user area list: the area code and the data directory of a
// book the user added, each in double quotes ("KIV10" "D:\MAP"); other
// lines ('#' comments among them) say nothing. Pure function.

#include "platform/core/cstring.h"

namespace vstrnct2 {

// TRUE with both fields for a line that begins with a quoted, non-empty
// area code followed by a quoted, non-empty directory; FALSE for a line
// that does not, or that misses a closing quote.
BOOL ParseUserAreaLine(const CString& line, CString& code, CString& directory);

} // namespace vstrnct2
