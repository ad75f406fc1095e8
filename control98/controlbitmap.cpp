/*
 * Binds the shared picture functions to this module's resource prefix, so callers pass only
 * identifiers.
 */
#include "controlbitmap.h"

#include "platform/win/modulepictures.h"

namespace control98 {

BOOL DrawControlBitmap(CDC* pDC, UINT id, int x, int y) { return DrawModuleBitmap(pDC, kPictureModule, id, x, y); }

HCURSOR LoadControlCursor(UINT id) { return LoadModuleCursor(kPictureModule, id); }

} // namespace control98
