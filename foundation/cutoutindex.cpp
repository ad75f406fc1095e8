/*
 * Formats a cut-out as two quoted fields and parses such a line back; reading an index file passes
 * each line through that parser and drops the ones it refuses.
 */
#include "cutoutindex.h"

#include "platform/core/stdiofile.h"
#include "platform/files/fileattributes.h"
#include "platform/files/nativepath.h"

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
    // For "A", a tab and "C:\x" the quotes stand at 0, 2, 4 and 9, so the name is one character
    // and the folder four. An empty folder puts the last quote at 5 and is refused, with both
    // outputs untouched.
    if (folderStart < 0 || folderEnd <= folderStart + 1 || nameEnd == 1)
        return FALSE;
    name = line.Mid(1, nameEnd - 1);
    folder = line.Mid(folderStart + 1, folderEnd - folderStart - 1);
    return TRUE;
}

BOOL IsIndexableFolder(const char* folder)
{
    return std::string_view(folder ? folder : "").find_first_of("\r\n") == std::string_view::npos;
}

std::vector<CCutOutIndexEntry> ReadCutOutIndex(const char* path, const char* iniName)
{
    std::vector<CCutOutIndexEntry> entries;
    if (!path || !*path || GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES)
        return entries;
    CStdioFile file(path, CFile::modeRead | CFile::typeText);
    try {
        CString line;
        while (file.ReadString(line)) {
            CString name, folder;
            if (ReadCutOutIndexLine(line, name, folder))
                entries.push_back(
                    {name, CString(platform::files::JoinStoredPath(folder.view(), iniName).c_str())});
        }
    } catch (const CException&) {
        // Abort closes the file without throwing, so the read error itself reaches the caller.
        file.Abort();
        throw;
    }
    return entries;
}
