#pragma once
// The control module's bitmap resources (resources/vstrn98ocx/bitmaps,
// compiled in under ":/vstrn98ocx/bitmaps/<identifier>.png").
// User-interface thread only, like the contexts they are drawn into.

#include "platform/core/wintypes.h"

class CDC;

namespace control98 {

// Copies the bitmap to the context with its top-left corner at (x, y), as a
// memory context's BitBlt with SRCCOPY does; FALSE when the module has no
// bitmap of that identifier.
BOOL DrawControlBitmap(CDC* pDC, UINT id, int x, int y);

} // namespace control98
