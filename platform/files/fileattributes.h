#pragma once
// File attributes of a stored path, in the original platform's bits.

#include "platform/core/wintypes.h"

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

// The attributes of the file or directory (FILE_ATTRIBUTE_NORMAL when it has
// none of the others), or INVALID_FILE_ATTRIBUTES when it cannot be reached.
DWORD GetFileAttributes(LPCTSTR fileName);
