#include "cutoutindex.h"

#include <string_view>

CString CutOutIndexLine(const char* name, const char* folder)
{
    CString line;
    line.Format("\"%s\"\t\"%s\"\r\n", name, folder);
    return line;
}

BOOL ReadCutOutIndexLine(const CString& line, CString& name, CString& folder)
{
    if (line.Left(1) != "\"")
        return FALSE;
    const int nameEnd = line.Find('"', 1);
    const int folderStart = nameEnd < 0 ? -1 : line.Find('"', nameEnd + 1);
    // Lines written before a folder could hold a quote end at their third
    // one, which is their last: both read alike.
    const int folderEnd = line.ReverseFind('"');
    if (folderStart < 0 || folderEnd <= folderStart || nameEnd == 1)
        return FALSE;
    name = line.Mid(1, nameEnd - 1);
    folder = line.Mid(folderStart + 1, folderEnd - folderStart - 1);
    return TRUE;
}

BOOL IsIndexableFolder(const char* folder)
{
    return std::string_view(folder ? folder : "").find_first_of("\r\n") == std::string_view::npos;
}
