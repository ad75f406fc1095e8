#pragma once
// Drive letters of stored paths and what kind of drive each one is, as the
// system asks of them. The drive table maps a letter to a folder of this
// machine and a kind.
//
// The drive table lives in the registry below
// HKEY_LOCAL_MACHINE\SOFTWARE\KORU\Drives: one string value per drive, named
// by the letter and a colon ("Q:"), whose text is "kind|folder" with the kind
// "fixed", "remote" or "cdrom" (in any case), or just "folder" for a fixed
// drive; for example "Q:"="cdrom|/media/cdrom". A folder that itself holds a
// '|' must be written with its kind. The folder is CP932 text like every
// string of the registry. A drive's volume label, when it has one, is the
// string value named by the letter, a colon and "label" ("Q:label").

#include "platform/core/exceptions.h"
#include "platform/core/wintypes.h"

#include <optional>
#include <string>

constexpr UINT DRIVE_UNKNOWN = 0;
constexpr UINT DRIVE_NO_ROOT_DIR = 1;
constexpr UINT DRIVE_REMOVABLE = 2;
constexpr UINT DRIVE_FIXED = 3;
constexpr UINT DRIVE_REMOTE = 4;
constexpr UINT DRIVE_CDROM = 5;
constexpr UINT DRIVE_RAMDISK = 6;

// The kind of the drive whose root ("Q:\") the path begins with; a native
// absolute path is on a fixed drive.
UINT GetDriveType(LPCTSTR rootPathName);

// The volume label (CP932, at most size - 1 bytes, cut at a character's
// edge) of the mapped drive whose root the path begins with; "" for a drive
// without one. FALSE for a drive the table does not map.
BOOL GetVolumeInformation(LPCTSTR rootPathName, LPTSTR volumeNameBuffer, DWORD volumeNameSize);

// The free and total bytes of the file system that holds the directory (a
// stored path); each output may be null. FALSE when the directory cannot be
// reached.
BOOL GetDiskFreeSpaceEx(LPCTSTR directoryName, ULONGLONG* freeBytesAvailable, ULONGLONG* totalNumberOfBytes,
                        ULONGLONG* totalNumberOfFreeBytes);

namespace platform::files {

struct MappedDrive {
    std::string folder; // native (UTF-8)
    UINT kind = DRIVE_FIXED;
    // Of the drive table it was read from: changes whenever the table may
    // have changed, so a caller may keep what it derived from the drive
    // while it stays the same.
    unsigned long long tableVersion = 0;
};

// The drive table's entry for a letter, in either case; none when the
// letter is not mapped. The table is read once and again only after its
// registry hive changed.
std::optional<MappedDrive> FindMappedDrive(char letter);

// The failure of a stored path whose drive the table does not map, as a
// missing drive was (bad path); when the table itself cannot be read (its
// registry hive damaged or unreadable) the message says so, naming the
// hive's file and line.
CFileException UnmappedDriveException(const char* fileName);

namespace testing {
// Makes every later free-space answer this many bytes (free and available),
// as a disk of that size would report; none turns it off.
void SetFreeSpace(std::optional<unsigned long long> bytes);
} // namespace testing

} // namespace platform::files
