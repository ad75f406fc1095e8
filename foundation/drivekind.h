#pragma once
// The kind of drive a stored path lies on, in the numbering the map files
// and the settings records answer with.

#include "platform/core/wintypes.h"

enum : int {
    KIV_DRIVE_OTHER = 0,
    KIV_DRIVE_CDROM = 1,
    KIV_DRIVE_FIXED = 2,
    KIV_DRIVE_REMOTE = 3,
};

// The kind of the drive whose root the path's first three characters name
// ("Q:\"); a native absolute path lies on a fixed drive.
int GetDriveKind(LPCTSTR path);
