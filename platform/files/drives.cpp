/*
 * Answers questions about drives from a table in the registry, and about free space from the file
 * system. Lookups by letter go through FindMappedDrive, which keeps one cache for the whole
 * process, tied to the version of the HKEY_LOCAL_MACHINE hive, and reads the registry only for a
 * letter not yet held for that version. The drive kind and the volume label build on that lookup,
 * but the label text itself is read anew on each call. Free space goes another way: the stored
 * path is made native and passed to statvfs, and a figure set by a test replaces the free counts.
 */
#include "drives.h"

#include "nativepath.h"

#include "platform/core/cstring.h"
#include "platform/registry/registry.h"
#include "platform/text/cp932.h"
#include "platform/text/mbchar.h"

#include <cerrno>
#include <map>
#include <mutex>
#include <sys/statvfs.h>
#include <vector>

namespace platform::files {
namespace {

constexpr const char* kDriveTableKey = "SOFTWARE\\KORU\\Drives";

struct DriveKind {
    const char* word;
    UINT kind;
};
constexpr DriveKind kKinds[] = {{"fixed", DRIVE_FIXED}, {"remote", DRIVE_REMOTE}, {"cdrom", DRIVE_CDROM}};

bool IsAsciiLetter(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }

// The first query asks for type and size only, the second fetches the bytes into a buffer of that
// size. A missing key or value, another type and empty data all give none.
std::optional<std::string> ReadDriveValue(const char* valueName)
{
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kDriveTableKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD type = 0;
    DWORD size = 0;
    std::vector<BYTE> data;
    LONG result = RegQueryValueEx(key, valueName, nullptr, &type, nullptr, &size);
    if (result == ERROR_SUCCESS && type == REG_SZ) {
        data.resize(size);
        result = RegQueryValueEx(key, valueName, nullptr, &type, data.data(), &size);
    }
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_SZ || data.empty())
        return std::nullopt;
    // The size counts the terminating null, which is dropped: "/mnt" is stored as 5 bytes and
    // gives 4 characters.
    return std::string(reinterpret_cast<const char*>(data.data()), size - 1);
}

std::optional<MappedDrive> ReadMappedDrive(char upperLetter)
{
    const char valueName[] = {upperLetter, ':', '\0'};
    std::optional<std::string> value = ReadDriveValue(valueName);
    if (!value)
        return std::nullopt;
    MappedDrive drive;
    std::string folder = *value;
    // The folder is CP932 text, whose trail bytes take the value of "|"
    // (ポ, 0x83 0x7C): only a bar of its own ends the kind.
    if (size_t bar = text::MbsFind(*value, "|"); bar != std::string::npos) {
        const CString word(value->substr(0, bar));
        // A word that is not in kKinds still gives a mapped drive, of unknown kind. Without a bar
        // this branch is skipped and the default DRIVE_FIXED stands. For "cdrom|/media/cdrom" the
        // bar is at 5 and the folder starts at 6.
        drive.kind = DRIVE_UNKNOWN;
        for (const DriveKind& kind : kKinds)
            if (word.CompareNoCase(kind.word) == 0)
                drive.kind = kind.kind;
        folder = value->substr(bar + 1);
    }
    drive.folder = text::Cp932ToUtf8(folder);
    return drive;
}

// The drives read so far from one version of the table. Every stored path
// of a paint goes through it, so it spares each one the registry's keys.
struct DriveTable {
    std::mutex mutex;
    unsigned long long version = 0;
    // Holds none for a letter found unmapped, so that repeated misses spare the registry too.
    std::map<char, std::optional<MappedDrive>> drives;
};

DriveTable& TheDriveTable()
{
    static DriveTable table;
    return table;
}

} // namespace

std::optional<MappedDrive> FindMappedDrive(char letter)
{
    if (!IsAsciiLetter(letter))
        return std::nullopt;
    // Clearing bit 0x20 turns 'q' (0x71) into 'Q' (0x51); this holds for ASCII letters only, hence
    // the check before it.
    const char upper = static_cast<char>(letter & ~0x20);
    // The registry is asked outside the table's lock: a thread in a
    // registry transaction may come here while holding the registry.
    const unsigned long long version = registry::HiveVersion(HKEY_LOCAL_MACHINE);
    DriveTable& table = TheDriveTable();
    {
        const std::lock_guard lock(table.mutex);
        if (table.version == version)
            if (const auto known = table.drives.find(upper); known != table.drives.end())
                return known->second;
    }
    std::optional<MappedDrive> drive = ReadMappedDrive(upper);
    // The version was taken before the read. Should the hive change in between, the entry carries
    // the older number and the next lookup reads it again.
    if (drive)
        drive->tableVersion = version;
    const std::lock_guard lock(table.mutex);
    // Entries of two versions must not mix, so a different version empties the map first.
    if (table.version != version) {
        table.drives.clear();
        table.version = version;
    }
    table.drives[upper] = drive;
    return drive;
}

CFileException UnmappedDriveException(const char* fileName)
{
    const std::string fault = registry::HiveErrorText(HKEY_LOCAL_MACHINE);
    if (fault.empty())
        return CFileException(CFileException::badPath, ENOENT, fileName);
    const std::string reason = text::Cp932Literal("ドライブの対応表を読めません: ") + fault;
    return CFileException(CFileException::badPath, ENOENT, fileName, reason.c_str());
}

} // namespace platform::files

UINT GetDriveType(LPCTSTR rootPathName)
{
    if (!rootPathName)
        return DRIVE_NO_ROOT_DIR;
    if (rootPathName[0] == '/')
        return DRIVE_FIXED;
    // The null is tested first, so that an empty string is not read past its end.
    if (rootPathName[0] == '\0' || rootPathName[1] != ':')
        return DRIVE_NO_ROOT_DIR;
    std::optional<platform::files::MappedDrive> drive = platform::files::FindMappedDrive(rootPathName[0]);
    return drive ? drive->kind : DRIVE_NO_ROOT_DIR;
}

BOOL GetVolumeInformation(LPCTSTR rootPathName, LPTSTR volumeNameBuffer, DWORD volumeNameSize)
{
    if (!rootPathName || rootPathName[0] == '\0' || rootPathName[1] != ':' || !volumeNameBuffer ||
        volumeNameSize == 0 || !platform::files::FindMappedDrive(rootPathName[0]))
        return FALSE;
    const char valueName[] = {static_cast<char>(rootPathName[0] & ~0x20), ':', 'l', 'a', 'b', 'e', 'l', '\0'};
    const std::string label = platform::files::ReadDriveValue(valueName).value_or(std::string());
    size_t length = 0;
    // Goes by whole characters: with a buffer of 4 and two double-byte characters, the first gives
    // length 2, the second would need 4 of the 3 usable bytes, and the label ends at 2. A lead
    // byte without its trail byte is left out as well.
    while (length < label.size()) {
        const size_t step = platform::text::IsLeadByte(static_cast<unsigned char>(label[length])) ? 2 : 1;
        if (length + step > label.size() || length + step > volumeNameSize - 1)
            break;
        length += step;
    }
    label.copy(volumeNameBuffer, length);
    volumeNameBuffer[length] = '\0';
    return TRUE;
}

namespace {

std::optional<unsigned long long>& FreeSpaceSeam()
{
    static std::optional<unsigned long long> bytes;
    return bytes;
}

} // namespace

void platform::files::testing::SetFreeSpace(std::optional<unsigned long long> bytes) { FreeSpaceSeam() = bytes; }

BOOL GetDiskFreeSpaceEx(LPCTSTR directoryName, ULONGLONG* freeBytesAvailable, ULONGLONG* totalNumberOfBytes,
                        ULONGLONG* totalNumberOfFreeBytes)
{
    // A null directory means the current folder.
    const std::string native = directoryName ? platform::files::NativePath(directoryName) : std::string(".");
    struct statvfs info {};
    if (native.empty() || ::statvfs(native.c_str(), &info) != 0)
        return FALSE;
    // statvfs counts blocks in units of f_frsize; f_bsize stands in where that is zero.
    const ULONGLONG unit = info.f_frsize ? info.f_frsize : info.f_bsize;
    const std::optional<unsigned long long> seam = FreeSpaceSeam();
    // f_bavail leaves out the blocks reserved for privileged users, f_bfree includes them. The
    // test's figure replaces both, while the total stays the real one.
    if (freeBytesAvailable)
        *freeBytesAvailable = seam ? *seam : unit * info.f_bavail;
    if (totalNumberOfBytes)
        *totalNumberOfBytes = unit * info.f_blocks;
    if (totalNumberOfFreeBytes)
        *totalNumberOfFreeBytes = seam ? *seam : unit * info.f_bfree;
    return TRUE;
}
