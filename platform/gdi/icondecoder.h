#pragma once
// The pictures inside icon files and icon resources, read from bytes that
// nobody vouches for: every size, depth, count and offset is checked
// against the bytes given before anything is allocated.

#include "platform/core/wintypes.h"

#include <QImage>

namespace platform::gdi {

// The largest icon image, in pixels each way, that icon files can describe.
constexpr int kMaxIconSide = 256;

// The picture of one icon image (32-bit with alpha): a device-independent
// bitmap with its AND mask or a PNG image. A null picture for anything else,
// for an image that reaches beyond the bytes or one larger than
// kMaxIconSide.
QImage DecodeIconImage(const BYTE* bytes, size_t size);

} // namespace platform::gdi
