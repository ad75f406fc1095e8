/*
 * Answers the Windows registry calls from three hive files, each held in memory as a tree. Apart
 * from RegCloseKey, a Reg call goes through OnKey, which takes the lock, turns the handle into a
 * path, reloads the hive if its file's stamp changed, checks the access and finds the key before
 * the call's body runs. A body that changes the tree ends in Save, which writes the hive file at
 * once or, inside a CRegistryTransaction, leaves it to the outermost commit. Trees, handles and
 * pending marks belong to one Registry object, whose methods count on the caller holding its
 * mutex.
 */
#include "registry.h"

#include "regfile.h"

#include "platform/files/atomicfile.h"
#include "platform/files/wholefile.h"
#include "platform/text/cp932.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace platform::registry {
namespace {

// The predefined root handles are consecutive numbers from here on. A handle less this number is
// the index into kHiveNames, m_hives and m_pending, so the order of the names must not change.
constexpr std::uintptr_t kFirstHive = 0x80000000u;
constexpr const char* kHiveNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"};
constexpr int kHiveCount = static_cast<int>(std::size(kHiveNames));

// Tells whether a hive file changed since it was read; the time of the
// inode's change notices mended permissions too.
struct FileStamp {
    // The other fields stay zero when this is false, so two stamps of a missing file are equal and
    // an absent hive is not loaded anew at each call.
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long seconds = 0;
    long nanoseconds = 0;
    long long changeSeconds = 0;
    long changeNanoseconds = 0;

    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const std::filesystem::path& path)
{
    FileStamp stamp;
    struct stat info {};
    // Any failure of stat, not just a missing file, gives the stamp of a missing one.
    if (::stat(path.c_str(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.seconds = info.st_mtim.tv_sec;
    stamp.nanoseconds = info.st_mtim.tv_nsec;
    stamp.changeSeconds = info.st_ctim.tv_sec;
    stamp.changeNanoseconds = info.st_ctim.tv_nsec;
    return stamp;
}

// Asks the environment at every call; an empty variable counts as unset. KIV_REGISTRY names the
// folder itself, while the other sources get subfolders added. Refresh notices when the answer
// changes, because it compares the path too.
std::filesystem::path RegistryFolder()
{
    if (const char* folder = std::getenv("KIV_REGISTRY"); folder && *folder)
        return folder;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::filesystem::path(config) / "kiv" / "registry";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* user = ::getpwuid(::getuid());
        home = user ? user->pw_dir : ".";
    }
    return std::filesystem::path(home) / ".config" / "kiv" / "registry";
}

struct Hive {
    const char* rootName = nullptr;
    // The path the tree was loaded for. Write uses it rather than asking for the folder again, so
    // a tree goes back to where it came from.
    std::filesystem::path file;
    // Empty when the tree must be read (again) from the file.
    std::optional<FileStamp> stamp;
    // Null until the first Refresh; after that a tree is there even when the file is missing or
    // faulty, and is then empty.
    std::unique_ptr<RegKey> root;
    // Empty when the file was read or does not exist; otherwise it begins with the file's path and
    // ": ", which HiveErrorText relies on.
    std::string error;
    // Counts the trees read and the changes made (HiveVersion).
    unsigned long long version = 0;
};

// What a handle stands for: a key named by its path, so a handle outlives
// a reload of its hive and notices when its key is deleted.
struct OpenKey {
    int hive = 0;
    // Folded names from below the hive's root down to the key; empty for the root itself.
    std::vector<std::string> path;
    REGSAM access = KEY_ALL_ACCESS;
};

class Registry {
public:
    Registry()
    {
        for (int i = 0; i < kHiveCount; ++i)
            m_hives[i].rootName = kHiveNames[i];
    }

    // Recursive, because a CRegistryTransaction keeps it locked while the same thread makes
    // registry calls that lock it again.
    std::recursive_mutex& Mutex() { return m_mutex; }

    // The key and its hive (brought up to date with its file) for a handle.
    LONG Prepare(HKEY key, OpenKey& open)
    {
        const auto value = reinterpret_cast<std::uintptr_t>(key);
        // The predefined handles are never in the table: they need no opening, have full access
        // and stand for the empty path.
        if (value >= kFirstHive && value < kFirstHive + kHiveCount) {
            open = OpenKey{static_cast<int>(value - kFirstHive), {}, KEY_ALL_ACCESS};
        } else {
            auto found = m_handles.find(value);
            if (found == m_handles.end())
                return ERROR_INVALID_HANDLE;
            open = found->second;
        }
        Hive& hive = Refresh(open.hive);
        // A hive whose file could not be read fails here for every call that uses OnKey. Save is
        // therefore not reached, and the faulty file is not replaced by the empty tree.
        return hive.error.empty() ? ERROR_SUCCESS : ERROR_REGISTRY_CORRUPT;
    }

    // Loads the hive's tree when the file's stamp or path differs from the last load. That
    // replaces the whole tree, so a RegKey pointer must not be kept from one call to the next;
    // handles keep paths instead.
    Hive& Refresh(int index)
    {
        Hive& hive = m_hives[index];
        // The tree holds changes that are not in the file yet, and reading it again would lose
        // them.
        if (m_pending[index])
            return hive;
        const std::filesystem::path file = RegistryFolder() / (std::string(hive.rootName) + ".reg");
        const FileStamp stamp = StampOf(file);
        if (hive.stamp && *hive.stamp == stamp && hive.file == file)
            return hive;
        hive.file = file;
        // The stamp was taken before the file is read, so a change made during the reading shows
        // up as a different stamp at the next call. It is kept for a failed reading too, so a
        // faulty file is parsed and reported once and not again until it changes.
        hive.stamp = stamp;
        ++hive.version;
        hive.error.clear();
        // Starts from an empty tree, which is what a missing or unreadable file leaves behind.
        hive.root = std::make_unique<RegKey>();
        hive.root->name = hive.rootName;
        if (!stamp.exists)
            return hive;
        std::string text;
        // The reader is given the limit, and EFBIG gets a message of its own because the system's
        // text for it would not name the limit.
        if (const int error = files::ReadWholeFile(file.string(), text, kMaxFileBytes); error == EFBIG) {
            hive.error = file.string() + ": longer than " + std::to_string(kMaxFileBytes) + " bytes";
        } else if (error != 0) {
            hive.error = file.string() + ": cannot be read: " + std::strerror(error);
        } else {
            RegParseResult parsed = ParseRegFile(text, hive.rootName);
            if (parsed.root)
                hive.root = std::move(parsed.root);
            else
                hive.error = file.string() + ": line " + std::to_string(parsed.errorLine) + ": " + parsed.error;
        }
        if (!hive.error.empty())
            std::fprintf(stderr, "registry: %s\n", hive.error.c_str());
        return hive;
    }

    // Expects Prepare to have refreshed the hive. A null answer means that the key, or one above
    // it, has been deleted; if a key is created again under the same path, an old handle finds it.
    RegKey* Locate(const OpenKey& open)
    {
        RegKey* key = m_hives[open.hive].root.get();
        for (const std::string& part : open.path) {
            if (!(key = key->FindSubkey(part)))
                return nullptr;
        }
        return key;
    }

    HKEY AddHandle(OpenKey open)
    {
        // Skips zero, which is the null handle, the range of the predefined handles, and numbers
        // still in use. After 0x7fffffff the counter stands at 0x80000000 and goes back to 1, then
        // on to the first free number.
        while (m_nextHandle == 0 || m_nextHandle >= kFirstHive || m_handles.count(m_nextHandle))
            m_nextHandle = m_nextHandle >= kFirstHive ? 1 : m_nextHandle + 1;
        const std::uintptr_t value = m_nextHandle++;
        m_handles.emplace(value, std::move(open));
        return reinterpret_cast<HKEY>(value);
    }

    bool RemoveHandle(HKEY key) { return m_handles.erase(reinterpret_cast<std::uintptr_t>(key)) > 0; }

    // Writes the hive's file, or in a transaction notes that it must be
    // written; on failure the tree is read again from the file at the next
    // call, so memory never holds what the disk lost.
    LONG Save(int index)
    {
        // Counted before the write and inside a transaction as well, since the tree in memory has
        // changed already.
        ++m_hives[index].version;
        if (m_nTransactions > 0) {
            m_pending[index] = true;
            return ERROR_SUCCESS;
        }
        return Write(index);
    }

    void BeginTransaction() { ++m_nTransactions; }

    // The outermost transaction writes (commit) or drops its hives.
    LONG EndTransaction(bool commit)
    {
        // The end of an inner transaction, committed or not, only lowers the count; the outermost
        // one decides for all the changes.
        if (--m_nTransactions > 0)
            return ERROR_SUCCESS;
        LONG result = ERROR_SUCCESS;
        for (int index = 0; index < kHiveCount; ++index) {
            if (!m_pending[index])
                continue;
            // Cleared first, since Refresh leaves a pending hive alone and would go on showing
            // dropped changes.
            m_pending[index] = false;
            // Without a stamp the next Refresh loads the file again, which is how the changes are
            // undone. On a commit, a hive that fails does not keep the others from being written,
            // and the first error is the one returned.
            if (!commit)
                m_hives[index].stamp.reset();
            else if (LONG written = Write(index); written != ERROR_SUCCESS && result == ERROR_SUCCESS)
                result = written;
        }
        return result;
    }

private:
    // A hive grown beyond what its file may hold fails like a full disk.
    LONG Write(int index)
    {
        Hive& hive = m_hives[index];
        std::error_code ignored;
        // An error here needs no handling of its own: without the folder the write below fails and
        // is reported.
        std::filesystem::create_directories(hive.file.parent_path(), ignored);
        // The whole text is built before the file is touched, so a tree that is too large leaves
        // the old file in place.
        const std::optional<std::string> text = FormatRegFile(*hive.root, hive.rootName);
        if (!text || files::WriteFileAtomically(hive.file.string(), *text) != 0) {
            hive.stamp.reset();
            return ERROR_REGISTRY_IO_FAILED;
        }
        // Takes the stamp of the file just written; with the old one the next call would take this
        // write for an outside change and parse the file again.
        hive.stamp = StampOf(hive.file);
        return ERROR_SUCCESS;
    }

    std::recursive_mutex m_mutex;
    Hive m_hives[kHiveCount];
    // Depth of nested transactions; Save writes directly only at zero.
    int m_nTransactions = 0;
    // Hives changed by the transaction and not written yet.
    bool m_pending[kHiveCount] = {};
    std::unordered_map<std::uintptr_t, OpenKey> m_handles;
    // The next number to try, not necessarily a free one; AddHandle checks it.
    std::uintptr_t m_nextHandle = 1;
};

Registry& TheRegistry()
{
    // Built at the first call, which the language makes happen once even when several threads
    // arrive together.
    static Registry registry;
    return registry;
}

// Copies a value's data the way the query and enumeration calls answer.
LONG CopyValueData(const RegValue& value, DWORD* type, BYTE* data, DWORD* dataSize)
{
    const bool isString = value.type == REG_SZ;
    // Strings are stored without their terminating zero, but callers get one and must have room
    // for it: "abc" needs 4 bytes.
    const DWORD needed = static_cast<DWORD>(value.data.size() + (isString ? 1 : 0));
    if (type)
        *type = value.type;
    // A null buffer asks for the type and size only, and either of those pointers may be null as
    // well.
    if (!data) {
        if (dataSize)
            *dataSize = needed;
        return ERROR_SUCCESS;
    }
    if (!dataSize)
        return ERROR_INVALID_PARAMETER;
    // Nothing is copied into a buffer that is too small; the caller gets the size to use for a
    // second try.
    if (*dataSize < needed) {
        *dataSize = needed;
        return ERROR_MORE_DATA;
    }
    std::copy(value.data.begin(), value.data.end(), data);
    if (isString)
        data[value.data.size()] = 0;
    *dataSize = needed;
    return ERROR_SUCCESS;
}

LONG CopyName(const std::string& text, LPTSTR name, DWORD* nameSize)
{
    if (!name || !nameSize)
        return ERROR_INVALID_PARAMETER;
    // The size passed in counts the terminating zero and the size given back does not: "abc" needs
    // room for 4 and answers 3. When the room is too small, the size is left as it was, unlike in
    // CopyValueData.
    if (*nameSize < text.size() + 1)
        return ERROR_MORE_DATA;
    std::memcpy(name, text.c_str(), text.size() + 1);
    *nameSize = static_cast<DWORD>(text.size());
    return ERROR_SUCCESS;
}

// A null name means the same as an empty one: the default value for value calls, the key itself
// for key paths.
std::string_view NameOrEmpty(LPCTSTR name) { return name ? name : ""; }

// The common start of every call on an open key: the key itself, checked
// for the access the call needs.
struct KeyAccess {
    LONG result;
    OpenKey open;
    // Set only when result is ERROR_SUCCESS, and valid only while the lock is held.
    RegKey* key;
};

KeyAccess Access(Registry& registry, HKEY handle, REGSAM needed)
{
    KeyAccess access{ERROR_SUCCESS, {}, nullptr};
    access.result = registry.Prepare(handle, access.open);
    if (access.result != ERROR_SUCCESS)
        return access;
    // All the needed bits must be present. Calls that pass 0 get through with any handle and leave
    // it to their body to check rights.
    if ((access.open.access & needed) != needed) {
        access.result = ERROR_ACCESS_DENIED;
        return access;
    }
    access.key = registry.Locate(access.open);
    if (!access.key)
        access.result = ERROR_KEY_DELETED;
    return access;
}

// Runs a call's body on its key, under the registry's lock.
template <typename Body>
LONG OnKey(HKEY handle, REGSAM needed, Body body)
{
    Registry& registry = TheRegistry();
    // Held until the body returns, so no other thread can reload the hive and free the key that
    // the body works on.
    std::lock_guard lock(registry.Mutex());
    KeyAccess access = Access(registry, handle, needed);
    return access.result == ERROR_SUCCESS ? body(registry, access) : access.result;
}

} // namespace

CRegistryTransaction::CRegistryTransaction()
{
    Registry& registry = TheRegistry();
    // Stays locked until the destructor, so other threads wait for the whole transaction and do
    // not see it half done. The object must be destroyed on the thread that made it.
    registry.Mutex().lock();
    registry.BeginTransaction();
}

CRegistryTransaction::~CRegistryTransaction()
{
    Registry& registry = TheRegistry();
    // Leaving the scope without Commit, by an early return or an exception, drops the changes if
    // this is the outermost transaction. This comes before the unlock, so no other thread sees
    // them.
    if (!m_bCommitted)
        registry.EndTransaction(false);
    registry.Mutex().unlock();
}

LONG CRegistryTransaction::Commit()
{
    if (m_bCommitted)
        return ERROR_SUCCESS;
    // Set before the writing, so the destructor does not end the transaction a second time when a
    // write fails.
    m_bCommitted = true;
    return TheRegistry().EndTransaction(true);
}

unsigned long long HiveVersion(HKEY hive)
{
    const auto value = reinterpret_cast<std::uintptr_t>(hive);
    // Real hives never answer 0, because their first Refresh already raises the version to 1.
    if (value < kFirstHive || value >= kFirstHive + kHiveCount)
        return 0;
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.Mutex());
    // Refreshes first, so a change made to the file by another program raises the version as well.
    // A caller can compare two answers to learn whether to read its settings again.
    return registry.Refresh(static_cast<int>(value - kFirstHive)).version;
}

std::string HiveError(HKEY hive)
{
    const auto value = reinterpret_cast<std::uintptr_t>(hive);
    if (value < kFirstHive || value >= kFirstHive + kHiveCount)
        return "not a hive";
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.Mutex());
    return registry.Refresh(static_cast<int>(value - kFirstHive)).error;
}

std::string HiveFile(HKEY hive)
{
    const auto value = reinterpret_cast<std::uintptr_t>(hive);
    if (value < kFirstHive || value >= kFirstHive + kHiveCount)
        return {};
    // Only puts the path together: it needs no lock, reads nothing, and the file need not exist.
    return (RegistryFolder() / (std::string(kHiveNames[value - kFirstHive]) + ".reg")).string();
}

std::string HiveErrorText(HKEY hive)
{
    const std::string fault = HiveError(hive);
    if (fault.empty())
        return {};
    // The full reason, with the line number where there is one, goes to stderr, because the text
    // returned names only the file.
    std::fprintf(stderr, "registry: %s\n", fault.c_str());
    const std::string file = fault.substr(0, fault.find(": "));
    // The literal and the path are joined as UTF-8 and converted together, as the program's texts
    // are CP932.
    return text::Utf8ToCp932("レジストリのファイル " + file + " が読めません");
}

namespace {

// Creates the subkeys of the file's key below the open key and sets their
// values, each key opened from its parent so that no whole path is built;
// names holds the path of the key, for the error. Recursion as deep as the
// keys, which the file's limits keep shallow.
LONG ImportSubkeys(HKEY parent, const RegKey& key, std::vector<std::string_view>& names, std::string& error)
{
    // Called only on failure, so the path is built just when a message needs it: the names A and B
    // give "A\B".
    auto path = [&names] {
        std::string joined;
        for (const std::string_view name : names)
            (joined += joined.empty() ? "" : "\\") += name;
        return joined;
    };
    for (const auto& [folded, subkey] : key.subkeys) {
        // A view of the name inside the parsed tree, which ImportRegFile keeps alive until the
        // recursion is over. On an error the names are not removed again, as the whole import
        // stops there.
        names.push_back(subkey->name);
        HKEY handle = nullptr;
        // Opens the key if it is there and creates it if not, so an import adds to existing keys
        // and leaves their other values alone. The handle needs the right to set values and, for
        // the next level, to create subkeys.
        if (const LONG result = RegCreateKeyEx(parent, subkey->name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                               KEY_WRITE, nullptr, &handle, nullptr);
            result != ERROR_SUCCESS) {
            error = path() + ": cannot be created";
            return result;
        }
        LONG result = ERROR_SUCCESS;
        for (const RegValue& entry : subkey->Values()) {
            std::vector<BYTE> data = entry.data;
            // The parsed string has no terminating zero, while callers of RegSetValueEx pass one.
            // A string of the full kMaxValueBytes still passes, because that call allows one byte
            // more for it.
            if (entry.type == REG_SZ)
                data.push_back(0);
            result = RegSetValueEx(handle, entry.name.c_str(), 0, entry.type, data.data(),
                                   static_cast<DWORD>(data.size()));
            if (result != ERROR_SUCCESS) {
                error = path() + ": \"" + entry.name + "\" cannot be set";
                break;
            }
        }
        if (result == ERROR_SUCCESS)
            result = ImportSubkeys(handle, *subkey, names, error);
        // Closed on success and on failure alike, before the result is looked at, so that a failed
        // import leaves no handle in the table.
        RegCloseKey(handle);
        if (result != ERROR_SUCCESS)
            return result;
        names.pop_back();
    }
    return ERROR_SUCCESS;
}

} // namespace

LONG ImportRegFile(HKEY hive, std::string_view text, std::string& error)
{
    const auto value = reinterpret_cast<std::uintptr_t>(hive);
    if (value < kFirstHive || value >= kFirstHive + kHiveCount) {
        error = "not a hive";
        return ERROR_INVALID_PARAMETER;
    }
    if (text.size() > kMaxFileBytes) {
        error = "longer than " + std::to_string(kMaxFileBytes) + " bytes";
        return ERROR_INVALID_PARAMETER;
    }
    // The whole text is parsed before anything is changed, so a faulty line anywhere leaves the
    // registry as it was. The keys in the text must lie below the hive that was passed in.
    const RegParseResult parsed = ParseRegFile(text, kHiveNames[value - kFirstHive]);
    if (!parsed.root) {
        error = "line " + std::to_string(parsed.errorLine) + ": " + parsed.error;
        return ERROR_INVALID_PARAMETER;
    }
    // Collects the saves of all keys and values into one write of the hive file. The return after
    // a failed ImportSubkeys leaves it uncommitted, which drops the part already imported.
    CRegistryTransaction transaction;
    std::vector<std::string_view> names;
    if (const LONG result = ImportSubkeys(hive, *parsed.root, names, error); result != ERROR_SUCCESS)
        return result;
    if (const LONG result = transaction.Commit(); result != ERROR_SUCCESS) {
        error = "the registry cannot be written";
        return result;
    }
    return ERROR_SUCCESS;
}

} // namespace platform::registry

using namespace platform::registry;

LONG RegOpenKeyEx(HKEY key, LPCTSTR subKey, DWORD, REGSAM desired, HKEY* result)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    return OnKey(key, 0, [&](Registry& registry, const KeyAccess& base) {
        OpenKey open{base.open.hive, base.open.path, desired};
        RegKey* current = base.key;
        // An empty or null path has no parts and gives a second handle to the same key, with its
        // own access.
        for (const std::string& part : SplitKeyPath(NameOrEmpty(subKey))) {
            if (!(current = current->FindSubkey(part)))
                return ERROR_FILE_NOT_FOUND;
            // Folded, so the path does not depend on how the caller spelled the name.
            open.path.push_back(FoldName(part));
        }
        *result = registry.AddHandle(std::move(open));
        return ERROR_SUCCESS;
    });
}

LONG RegCreateKeyEx(HKEY key, LPCTSTR subKey, DWORD, LPTSTR, DWORD, REGSAM desired, void*, HKEY* result,
                    DWORD* disposition)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    const std::vector<std::string> parts = SplitKeyPath(NameOrEmpty(subKey));
    // The same limits as ParseRegFile sets, so that no key is created here that the file could not
    // be read back with.
    if (parts.size() > kMaxKeyDepth ||
        std::any_of(parts.begin(), parts.end(), [](const std::string& part) { return part.size() > kMaxKeyNameBytes; }))
        return ERROR_INVALID_PARAMETER;
    return OnKey(key, 0, [&](Registry& registry, const KeyAccess& base) {
        // The limit counts from the hive's root: 5 parts below a key at level 60 would reach level
        // 65 and are refused.
        if (base.open.path.size() + parts.size() > kMaxKeyDepth)
            return ERROR_INVALID_PARAMETER;
        OpenKey open{base.open.hive, base.open.path, desired};
        RegKey* current = base.key;
        bool created = false;
        for (const std::string& part : parts) {
            RegKey* next = current->FindSubkey(part);
            if (!next) {
                // The right is needed only where something is missing; existing keys are opened
                // without it. It is the base handle's right and so the same for every part, which
                // means a refusal comes at the first missing part, before anything was added.
                if (!(base.open.access & KEY_CREATE_SUB_KEY))
                    return ERROR_ACCESS_DENIED;
                next = &current->AddSubkey(part);
                created = true;
            }
            current = next;
            open.path.push_back(FoldName(part));
        }
        // One save covers all the keys made on the way; merely opening existing ones does not
        // touch the file.
        if (created) {
            // No handle is given out when the write fails, since the new keys go away with the
            // next reload.
            if (LONG saved = registry.Save(open.hive); saved != ERROR_SUCCESS)
                return saved;
        }
        if (disposition)
            *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
        *result = registry.AddHandle(std::move(open));
        return ERROR_SUCCESS;
    });
}

LONG RegCloseKey(HKEY key)
{
    const auto value = reinterpret_cast<std::uintptr_t>(key);
    // The predefined handles are not in the table, so closing one succeeds and changes nothing; it
    // can still be used.
    if (value >= kFirstHive && value < kFirstHive + kHiveCount)
        return ERROR_SUCCESS;
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.Mutex());
    // Does not go through OnKey, so a handle can be closed even after its key was deleted or its
    // hive became unreadable.
    return registry.RemoveHandle(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueEx(HKEY key, LPCTSTR valueName, DWORD*, DWORD* type, BYTE* data, DWORD* dataSize)
{
    return OnKey(key, KEY_QUERY_VALUE, [&](Registry&, const KeyAccess& access) {
        const RegValue* value = access.key->FindValue(NameOrEmpty(valueName));
        // A missing value leaves the type, the buffer and the size untouched.
        return value ? CopyValueData(*value, type, data, dataSize) : ERROR_FILE_NOT_FOUND;
    });
}

LONG RegSetValueEx(HKEY key, LPCTSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize)
{
    if ((!data && dataSize > 0) || dataSize > kMaxValueBytes + (type == REG_SZ ? 1 : 0))
        return ERROR_INVALID_PARAMETER;
    return OnKey(key, KEY_SET_VALUE, [&](Registry& registry, const KeyAccess& access) {
        RegValue value{std::string(NameOrEmpty(valueName)), type, std::vector<BYTE>(data, data + dataSize)};
        // Cuts the string at its first zero, whether that is the terminator or lies inside: the
        // bytes 'a', 0, 'b' are stored as "a".
        if (type == REG_SZ)
            value.data.erase(std::find(value.data.begin(), value.data.end(), 0), value.data.end());
        if (RegValue* existing = access.key->FindValue(value.name)) {
            // Setting what is already there writes nothing and does not raise the version, so a
            // program may save unchanged settings cheaply.
            if (existing->type == value.type && existing->data == value.data)
                return ERROR_SUCCESS;
            // Changed in place, so the value keeps its position and the spelling its name was
            // created with.
            existing->type = value.type;
            existing->data = std::move(value.data);
        } else {
            access.key->SetValue(std::move(value));
        }
        return registry.Save(access.open.hive);
    });
}

LONG RegDeleteValue(HKEY key, LPCTSTR valueName)
{
    return OnKey(key, KEY_SET_VALUE, [&](Registry& registry, const KeyAccess& access) {
        if (!access.key->DeleteValue(NameOrEmpty(valueName)))
            return ERROR_FILE_NOT_FOUND;
        // Saves only after something was removed; a value that does not exist causes no write.
        return registry.Save(access.open.hive);
    });
}

LONG RegDeleteKey(HKEY key, LPCTSTR subKey)
{
    const std::vector<std::string> parts = SplitKeyPath(NameOrEmpty(subKey));
    // A handle's own key cannot be deleted through that handle; the path must name something below
    // it.
    if (parts.empty())
        return ERROR_INVALID_PARAMETER;
    return OnKey(key, 0, [&](Registry& registry, const KeyAccess& access) {
        RegKey* parent = access.key;
        // Walks to the parent of the last part. The condition is written as i + 1 < size so that
        // no unsigned subtraction is needed.
        for (size_t i = 0; i + 1 < parts.size(); ++i) {
            if (!(parent = parent->FindSubkey(parts[i])))
                return ERROR_FILE_NOT_FOUND;
        }
        const RegKey* target = parent->FindSubkey(parts.back());
        if (!target)
            return ERROR_FILE_NOT_FOUND;
        // A key with subkeys is refused, so a caller that removes a branch has to begin at its
        // deepest keys. Values do not prevent it and go with the key.
        if (!target->subkeys.empty())
            return ERROR_ACCESS_DENIED;
        // Frees the key, so target must not be used after this. Handles still open on it get
        // ERROR_KEY_DELETED from then on.
        parent->subkeys.erase(FoldName(parts.back()));
        return registry.Save(access.open.hive);
    });
}

LONG RegEnumKeyEx(HKEY key, DWORD index, LPTSTR name, DWORD* nameSize, DWORD*, LPTSTR keyClass, DWORD* classSize,
                  FILETIME* lastWriteTime)
{
    return OnKey(key, KEY_ENUMERATE_SUB_KEYS, [&](Registry&, const KeyAccess& access) {
        if (index >= access.key->subkeys.size())
            return ERROR_NO_MORE_ITEMS;
        // Positions follow the order of the folded names and shift when a key is created or
        // deleted. A loop that deletes while it enumerates would skip keys if it raised the index
        // each time.
        const RegKey& subkey = *std::next(access.key->subkeys.begin(), index)->second;
        if (LONG copied = CopyName(subkey.name, name, nameSize); copied != ERROR_SUCCESS)
            return copied;
        // Classes are not kept: RegCreateKeyEx ignores the one it is given, so an empty one is
        // answered.
        if (keyClass && classSize && *classSize > 0) {
            keyClass[0] = '\0';
            *classSize = 0;
        }
        // No write times are kept either, so the time is zero.
        if (lastWriteTime)
            *lastWriteTime = FILETIME{0, 0};
        return ERROR_SUCCESS;
    });
}

LONG RegEnumValue(HKEY key, DWORD index, LPTSTR valueName, DWORD* valueNameSize, DWORD*, DWORD* type, BYTE* data,
                  DWORD* dataSize)
{
    return OnKey(key, KEY_QUERY_VALUE, [&](Registry&, const KeyAccess& access) {
        if (index >= access.key->Values().size())
            return ERROR_NO_MORE_ITEMS;
        // The index follows the order in which the values were first set; deleting one moves the
        // later ones down by one.
        const RegValue& value = access.key->Values()[index];
        if (LONG copied = CopyName(value.name, valueName, valueNameSize); copied != ERROR_SUCCESS)
            return copied;
        // The name has already been copied at this point, so when the data buffer is too small the
        // caller still has the name and its length beside ERROR_MORE_DATA. To repeat the call it
        // must set the name's size back to the room in its buffer.
        return CopyValueData(value, type, data, dataSize);
    });
}
