#pragma once
// Drive letters of stored paths and what kind of drive each one is, as the
// system asks of them. The drive table maps a letter to a folder of this
// machine and a kind.

#include "platform/core/wintypes.h"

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
