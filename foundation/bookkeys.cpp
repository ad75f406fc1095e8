/*
 * Lists the registry subkeys that name books and derives an area code from such a name.
 */
#include "bookkeys.h"

#include "platform/registry/registry.h"

namespace {

// Subkey names are compared with this in lower case.
constexpr const char* kBookKeyMark = "kv";
constexpr DWORD kSubkeyNameBuffer = 257;

} // namespace

std::vector<CString> BookSubkeys(const char* keyPath)
{
    std::vector<CString> subkeys;
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return subkeys;
    for (DWORD index = 0;; ++index) {
        char name[kSubkeyNameBuffer];
        DWORD size = sizeof name;
        const LONG result = RegEnumKeyEx(key, index, name, &size, nullptr, nullptr, nullptr, nullptr);
        // The failing index is skipped, not the rest of the list; the loop ends at the first other
        // error, which includes the normal end of the keys.
        if (result == ERROR_MORE_DATA)
            continue;
        if (result != ERROR_SUCCESS)
            break;
        CString lower(name);
        lower.MakeLower();
        if (lower.Find(kBookKeyMark) >= 0)
            subkeys.push_back(lower);
    }
    RegCloseKey(key);
    return subkeys;
}

CString AreaCode(const CString& subkey)
{
    const int dash = subkey.Find('-');
    // In "kv10-2" the dash is at 4, so two characters from position 2 give "10" and the code
    // "KIV100"; without a dash the whole rest counts.
    CString number = dash >= 0 ? subkey.Mid(2, dash - 2) : subkey.Mid(2);
    number.MakeUpper();
    return "KIV" + number + "0";
}
