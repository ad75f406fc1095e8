#include "drives.h"

UINT GetDriveType(LPCTSTR rootPathName)
{
    if (rootPathName && rootPathName[0] == '/')
        return DRIVE_FIXED;
    return DRIVE_NO_ROOT_DIR;
}
