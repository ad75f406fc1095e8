/*
 * Looks for a program in four steps, the first hit ending the search: two registry keys, then PATH
 * with the name as given and with its Linux spelling. Each step writes the caller's path only when
 * it succeeds, so a path passed in outlives a failed search.
 */
#include "apppaths.h"

#include "resourceids.h"

#include "platform/registry/registry.h"
#include "platform/text/qtext.h"

#include <QtCore/QStandardPaths>

namespace {

BOOL ReadAppPathsKey(UINT nKeyID, const char* lpszName, CString& path)
{
    CString key;
    key.LoadString(nKeyID);
    key += lpszName;
    HKEY hKey = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return FALSE;
    // A value too long for the buffer makes the query fail and counts as not found. Registry text
    // need not end in a zero, hence the bounded strnlen below.
    char value[260] = {};
    DWORD size = sizeof value;
    DWORD type = 0;
    const BOOL read = RegQueryValueEx(hKey, "", nullptr, &type, reinterpret_cast<BYTE*>(value), &size) ==
                          ERROR_SUCCESS &&
                      type == REG_SZ;
    RegCloseKey(hKey);
    if (read)
        path = CString(value, static_cast<int>(strnlen(value, sizeof value)));
    return read;
}

BOOL FindOnPath(const CString& name, CString& path)
{
    const QString found = QStandardPaths::findExecutable(platform::text::ToQString(name.view()));
    if (found.isEmpty())
        return FALSE;
    path = platform::text::FromQString(found).c_str();
    return TRUE;
}

} // namespace

CString LinuxProgramName(const char* lpszName)
{
    CString name(lpszName);
    name.MakeLower();
    // Lower case comes first so that ".EXE" matches too; a name that is just ".exe" is kept, not
    // cut to nothing.
    if (name.GetLength() > 4 && name.Right(4) == ".exe")
        name = name.Left(name.GetLength() - 4);
    return name;
}

BOOL FindAppPath(const char* lpszName, CString& path)
{
    if (ReadAppPathsKey(IDS_APP_PATHS, lpszName, path) || ReadAppPathsKey(IDS_APP_PATHS_NT, lpszName, path) ||
        FindOnPath(lpszName, path) || FindOnPath(LinuxProgramName(lpszName), path))
        return TRUE;
    return !path.IsEmpty();
}
