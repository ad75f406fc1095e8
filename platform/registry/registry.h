#pragma once
// The registry, in the shape of the original platform's calls: keys opened
// by handle below the three hives HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER and
// HKEY_CLASSES_ROOT, string, DWORD and binary values, ERROR_* results.
//
// Each hive lives in one file in the REGEDIT4 text form
// ("HKEY_LOCAL_MACHINE.reg", ...) in the folder named by $KIV_REGISTRY, or
// else in ~/.config/kiv/registry/ (below $XDG_CONFIG_HOME when that is set).
// Every change rewrites its hive file whole through a temporary file, so the
// file on disk is always complete; a file changed by someone else is read
// again at the next call. A damaged file, or one that cannot be read (a
// folder in its place, no permission), makes every call on its hive fail
// with ERROR_REGISTRY_CORRUPT and is never written over, so nothing in it is
// lost; HiveError tells what is wrong and where. A hive holds keys at most
// 64 levels deep with names of at most 255 bytes, values of at most 1 MiB,
// and its file at most 16 MiB: a file beyond them counts as damaged, a call
// that would go beyond them fails (ERROR_INVALID_PARAMETER for a key or
// value, ERROR_REGISTRY_IO_FAILED, as a failed write, for the file). Key
// and value names compare without regard to case. Subkeys enumerate in the
// order of their names (without case), values in the order they were first
// set.
// A change of many values (a class registration) may be made as one
// transaction, which writes each hive it touched once, whole, or nothing.
// Safe from any thread: one process-wide lock serialises the calls.

#include "platform/core/wintypes.h"

#include <string>
#include <string_view>

struct HKEY__;
using HKEY = HKEY__*;
using REGSAM = DWORD;

inline HKEY const HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000000u));
inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u));
inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002u));

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_MORE_DATA = 234;
constexpr LONG ERROR_NO_MORE_ITEMS = 259;
constexpr LONG ERROR_REGISTRY_CORRUPT = 1015;
constexpr LONG ERROR_REGISTRY_IO_FAILED = 1016;
constexpr LONG ERROR_KEY_DELETED = 1018;

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

// Opens an existing key below an open key or a hive; a null or empty
// subkey opens the key itself again.
LONG RegOpenKeyEx(HKEY key, LPCTSTR subKey, DWORD options, REGSAM desired, HKEY* result);
// Opens the key, creating it and any missing key above it; the disposition
// (optional) tells which happened. Class and security are not kept.
LONG RegCreateKeyEx(HKEY key, LPCTSTR subKey, DWORD reserved, LPTSTR keyClass, DWORD options, REGSAM desired,
                    void* securityAttributes, HKEY* result, DWORD* disposition);
LONG RegCloseKey(HKEY key);

// A null or empty name is the key's default value. A string comes with its
// terminating zero, counted in the size. With a null data pointer only the
// size is told; a buffer too small gives ERROR_MORE_DATA and the size needed.
LONG RegQueryValueEx(HKEY key, LPCTSTR valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* dataSize);
// A string is stored up to its first zero byte.
LONG RegSetValueEx(HKEY key, LPCTSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize);
LONG RegDeleteValue(HKEY key, LPCTSTR valueName);
// Deletes a subkey that has no subkeys of its own (ERROR_ACCESS_DENIED
// otherwise); handles still open on it then answer ERROR_KEY_DELETED.
LONG RegDeleteKey(HKEY key, LPCTSTR subKey);

// The index-th subkey's name; nameSize holds the buffer's size in bytes and
// receives the name's length without its zero. The class comes back empty
// and the time zero.
LONG RegEnumKeyEx(HKEY key, DWORD index, LPTSTR name, DWORD* nameSize, DWORD* reserved, LPTSTR keyClass,
                  DWORD* classSize, FILETIME* lastWriteTime);
// The index-th value: its name as for RegEnumKeyEx, type and data as for
// RegQueryValueEx.
LONG RegEnumValue(HKEY key, DWORD index, LPTSTR valueName, DWORD* valueNameSize, DWORD* reserved, DWORD* type,
                  BYTE* data, DWORD* dataSize);

namespace platform::registry {

// Gathers the changes its thread makes while it lives and writes them with
// Commit, each hive that changed replaced whole in one write; without a
// Commit (a step on the way failed) they are dropped and the hives read
// again from their files, so each hive's file holds all of its changes or
// none. The calls answer from the changed tree meanwhile; a hive with
// uncommitted changes is not read again, so a change someone else writes to
// its file in the meantime is replaced at the Commit, as a single call's
// would be. Other threads' calls wait until the transaction ends, which
// must be on the thread that began it. A transaction begun inside another
// joins it: the outer one's Commit or end decides for both.
class CRegistryTransaction {
public:
    CRegistryTransaction();
    ~CRegistryTransaction();
    CRegistryTransaction(const CRegistryTransaction&) = delete;
    CRegistryTransaction& operator=(const CRegistryTransaction&) = delete;

    // ERROR_SUCCESS, or ERROR_REGISTRY_IO_FAILED when a hive could not be
    // written (that hive is then read again from its file, as it was).
    LONG Commit();

private:
    bool m_bCommitted = false;
};

// A number that changes whenever what the hive holds may have changed (a
// change made here, its file changed by someone else): a caller may keep
// what it read from the hive while the number stays the same.
unsigned long long HiveVersion(HKEY hive);

// The native path of the file a hive lives in (whether or not it exists
// yet); empty for a key that is no hive.
std::string HiveFile(HKEY hive);

// What is wrong with a hive's file ("<file>: line <n>: <what>"), or empty
// when it reads well or does not exist yet.
std::string HiveError(HKEY hive);
// The same told to a person (CP932): which file cannot be read, in the
// program's words, with the parser's own words written to the log.
// Empty when the hive reads well.
std::string HiveErrorText(HKEY hive);

// Merges a file in the REGEDIT4 text form, all of whose keys lie below the
// hive and within the hive's limits, into the registry, as the original
// platform's editor imports one, in time linear in its size:
// every key it names is created and every value it holds set; whatever it
// does not name stays. Importing the same file again changes nothing. All
// or nothing: a file that cannot be read changes nothing and tells in error
// what is wrong on which line (ERROR_INVALID_PARAMETER), and the changes are
// written in one transaction.
LONG ImportRegFile(HKEY hive, std::string_view text, std::string& error);

} // namespace platform::registry
