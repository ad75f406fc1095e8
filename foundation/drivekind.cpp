/*
 * Takes the drive type the platform reports for a path's first three characters and answers with
 * the matching KIV_DRIVE number.
 */
#include "drivekind.h"

#include "platform/core/cstring.h"
#include "platform/files/drives.h"

int GetDriveKind(LPCTSTR path)
{
    switch (GetDriveType(CString(path).Left(3))) {
    case DRIVE_FIXED: return KIV_DRIVE_FIXED;
    case DRIVE_REMOTE: return KIV_DRIVE_REMOTE;
    case DRIVE_CDROM: return KIV_DRIVE_CDROM;
    // Drive types without a number of their own, removable ones among them, fall here.
    default: return KIV_DRIVE_OTHER;
    }
}
