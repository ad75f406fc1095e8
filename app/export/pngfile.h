#pragma once
// A packed device-independent bitmap written as a PNG file: an 8-bit
// bitmap stays an indexed picture with its colour table, so that a map
// piece stays small. Any thread.

#include "platform/core/wintypes.h"

#include <string>

// FALSE when the bitmap is not one of 8 bits a pixel or the file cannot be
// written whole.
BOOL WriteDibAsPng(const void* dib, const std::string& nativePath);
