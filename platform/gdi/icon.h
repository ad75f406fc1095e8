#pragma once
// Icons by 32-bit handle, as the system hands them around and keeps
// pointers to them. An icon is a picture with a mask: a pixel whose alpha
// is below one half is left out when the icon is drawn, every other pixel
// is drawn in its colour.
// The handle table is safe from any thread; the picture of a handle is
// used on the thread that draws.

#include "platform/core/wintypes.h"

class QImage;

using HICON = DWORD;

// A new icon holding a copy of the picture; 0 for a null picture. The caller
// destroys it.
HICON CreateIconFromImage(const QImage& image);
// FALSE when the handle is no icon.
BOOL DestroyIcon(HICON icon);

namespace platform::gdi {
// The picture of an icon (32-bit with alpha), NULL when the handle is no icon.
const QImage* GetIconImage(HICON icon);
} // namespace platform::gdi
