#pragma once
// Icons by 32-bit handle, as the system hands them around and keeps
// pointers to them. An icon is a picture with a mask: a pixel whose alpha
// is below one half is left out when the icon is drawn, every other pixel
// is drawn in its colour.
// The handle table is safe from any thread; the picture of a handle is
// used on the thread that draws.

#include "platform/core/object.h"
#include "platform/core/wintypes.h"

class QImage;

using HICON = DWORD;

// Resource types of icons: one image, and a group's directory of images.
constexpr UINT RT_ICON = 3;
constexpr UINT RT_GROUP_ICON = 14;
// The one format version of icon images that is read.
constexpr DWORD kIconFormatVersion = 0x00030000;
constexpr UINT LR_DEFAULTCOLOR = 0;

// A new icon holding a copy of the picture; 0 for a null picture. The caller
// destroys it.
HICON CreateIconFromImage(const QImage& image);
// A new icon from the bytes of one image of an icon file or icon resource
// (platform/gdi/icondecoder.h says which), at the image's own size when cx
// and cy are 0, else scaled to them; 0 for bytes that are no such image or
// another version than kIconFormatVersion. The caller destroys it.
HICON CreateIconFromResourceEx(const BYTE* presbits, DWORD dwResSize, BOOL fIcon, DWORD dwVer, int cxDesired,
                               int cyDesired, UINT uFlags);

// The icon of the module's icon group nID: the image of the group nearest
// to 32 by 32 pixels; 0 when the module has no such group or its image
// cannot be read.
HICON LoadIcon(const CModuleState& module, UINT nID);
// The same in the calling module.
[[gnu::visibility("hidden")]] inline HICON LoadIcon(UINT nID) { return LoadIcon(AfxGetModuleState(), nID); }

// FALSE when the handle is no icon.
BOOL DestroyIcon(HICON icon);

namespace platform::gdi {
// The picture of an icon (32-bit with alpha), NULL when the handle is no icon.
const QImage* GetIconImage(HICON icon);
} // namespace platform::gdi
