#pragma once
// A control module's picture resources, compiled in as Qt resources under
// ":/<module>/": bitmaps ("bitmaps/<identifier>.png"), cursors
// ("cursors/<identifier>.png", 32 x 32, their hot spot in the middle) and
// icons ("icons/<identifier>.png", 32 x 32 with a mask in their alpha).
// Each module names its own prefix, so that two modules' pictures of one
// identifier never meet. User-interface thread only, like the contexts
// they are drawn into.

#include "platform/core/wintypes.h"
#include "platform/win/winmsg.h"

class CDC;

// Copies the bitmap to the context with its top-left corner at (x, y), as a
// memory context's BitBlt with SRCCOPY does; FALSE when the module has no
// bitmap of that identifier.
BOOL DrawModuleBitmap(CDC* pDC, const char* module, UINT id, int x, int y);
// Draws the icon with its top-left corner at (x, y), leaving what its mask
// leaves out; FALSE when the module has no icon of that identifier.
BOOL DrawModuleIcon(CDC* pDC, const char* module, UINT id, int x, int y);
// The cursor of the identifier, loaded once; 0 when the module has none.
HCURSOR LoadModuleCursor(const char* module, UINT id);
