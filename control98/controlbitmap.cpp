#include "controlbitmap.h"

#include "platform/win/modulepictures.h"

namespace control98 {

namespace {

constexpr const char* kModule = "vstrn98ocx";

} // namespace

BOOL DrawControlBitmap(CDC* pDC, UINT id, int x, int y) { return DrawModuleBitmap(pDC, kModule, id, x, y); }

BOOL DrawControlIcon(CDC* pDC, UINT id, int x, int y) { return DrawModuleIcon(pDC, kModule, id, x, y); }

HCURSOR LoadControlCursor(UINT id) { return LoadModuleCursor(kModule, id); }

} // namespace control98
