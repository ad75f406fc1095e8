/*
 * Asks CFile::GetStatus and returns its attribute bits, mapping failure and zero to fixed values.
 */
#include "fileattributes.h"

#include "platform/core/file.h"

DWORD GetFileAttributes(LPCTSTR fileName)
{
    CFileStatus status;
    if (!CFile::GetStatus(fileName, status))
        return INVALID_FILE_ATTRIBUTES;
    return status.m_attribute ? status.m_attribute : FILE_ATTRIBUTE_NORMAL;
}
