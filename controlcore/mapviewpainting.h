#pragma once
// The small steps both map controls' views paint with: whether two plane
// rectangles meet, a flag of a page image held for one drawing, the white
// of what no sheet covered, the hatching of detailed areas, the pictures
// shown while no area is open or no sheet could be drawn, and the
// realizing of the current palette in the control's window. Any thread
// that owns the CDC; the window's palette on the user-interface thread.

#include "foundation/dblgeom.h"

#include "platform/core/cstring.h"
#include "platform/core/rect.h"
#include "platform/gdi/gditypes.h"

#include <utility>

class CDC;
class CKivPaletteFile;
class CPalette;
class CRgn;
class CWnd;

namespace controlcore {

// Touching counts as meeting.
bool RectsMeet(const CDblRect& a, const CDblRect& b);

// The palette of a palette file; null for none.
CPalette* PaletteOf(const CKivPaletteFile* palette);

// Keeps a flag of a page image set for one drawing, however it ends.
class CFlagScope {
public:
    CFlagScope(BOOL& flag, BOOL value) : m_flag(flag), m_old(std::exchange(flag, value)) {}
    ~CFlagScope() { m_flag = m_old; }
    CFlagScope(const CFlagScope&) = delete;
    CFlagScope& operator=(const CFlagScope&) = delete;

private:
    BOOL& m_flag;
    BOOL m_old;
};

// What is left of the clip region, painted white.
void FillClipBoxWhite(CDC* pDC);

// The region framed 2 pixels wide in the colour and hatched with it,
// leaving the background between the hatch lines.
void PaintHatchedRegion(CDC* pDC, CRgn& region, int hatch, COLORREF color);

// The picture of a map that no sheet could be drawn for: the bounds white,
// the module's 320 x 240 bitmap in their middle, the text's first line
// (up to a '\n') above their centre and the rest below, and the bounds
// taken out of the clip region.
void DrawNoMapPicture(CDC* pDC, const RECT* bounds, const char* module, UINT bitmapId, const CString& text);
// The picture of no area: the rectangle white with the module's 38 x 40
// bitmap in its middle. Nothing without a context or a rectangle.
void DrawNoAreaPicture(CDC* pDC, const RECT* rect, const char* module, UINT bitmapId);

// Selects the palette into a context of the window and realizes it, in the
// background unless foreground; the window is repainted when that changed
// any entry. realizing is set meanwhile, so that the caller leaves the
// palette message the realizing sends back unanswered. The number of
// entries changed; 0 without a window or without a palette.
UINT RealizeWindowPalette(CWnd* window, CPalette* palette, BOOL foreground, BOOL& realizing);

} // namespace controlcore
