#include "userarealist.h"

namespace vstrnct2 {

namespace {

// The text of the quoted field that opens at or after start, and where the
// scan goes on; FALSE without both quotes. Quotes are ASCII, and no CP932
// trail byte is one.
BOOL QuotedField(const CString& line, int start, CString& field, int& next)
{
    const int open = line.Find('"', start);
    if (open < 0)
        return FALSE;
    const int close = line.Find('"', open + 1);
    if (close < 0)
        return FALSE;
    field = line.Mid(open + 1, close - open - 1);
    next = close + 1;
    return TRUE;
}

} // namespace

BOOL ParseUserAreaLine(const CString& line, CString& code, CString& directory)
{
    if (line.Left(1) != "\"")
        return FALSE;
    int next = 0;
    CString readCode;
    CString readDirectory;
    if (!QuotedField(line, 0, readCode, next) || !QuotedField(line, next, readDirectory, next))
        return FALSE;
    if (readCode.IsEmpty() || readDirectory.IsEmpty())
        return FALSE;
    code = readCode;
    directory = readDirectory;
    return TRUE;
}

} // namespace vstrnct2
