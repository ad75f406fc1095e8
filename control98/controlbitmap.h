#pragma once
// The control module's picture resources, compiled in under
// ":/vstrn98ocx/": bitmaps ("bitmaps/<identifier>.png"), cursors
// ("cursors/<identifier>.png", 32 x 32, their hot spot in the middle) and
// icons ("icons/<identifier>.png", 32 x 32 with a mask in their alpha).
// User-interface thread only, like the contexts they are drawn into.

#include "platform/core/wintypes.h"
#include "platform/win/winmsg.h"

class CDC;

namespace control98 {

// The module's prefix of its picture resources.
constexpr const char* kPictureModule = "vstrn98ocx";

// Copies the bitmap to the context with its top-left corner at (x, y), as a
// memory context's BitBlt with SRCCOPY does; FALSE when the module has no
// bitmap of that identifier.
BOOL DrawControlBitmap(CDC* pDC, UINT id, int x, int y);
// The cursor of the identifier, loaded once; 0 when the module has none.
HCURSOR LoadControlCursor(UINT id);

} // namespace control98
