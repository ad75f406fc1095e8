#pragma once
// Off-screen pictures of the map: a memory context with a bitmap to draw
// the map into, and the conversion of that bitmap into a packed
// device-independent bitmap in global memory (the clipboard's, the
// printer's and the handheld export's form).
// One per view, made by the view; the user-interface thread only.

#include "platform/core/object.h"
#include "platform/core/rect.h"
#include "platform/gdi/gditypes.h"
#include "platform/win/globalmemory.h"

#include <map>

class CBitmap;
class CDC;
class CPalette;

class CMemoryBitmap : public CObject {
public:
    // Makes pMemDC a memory context and selects into it a new bitmap of the
    // rectangle's size, compatible with the reference context (required).
    // The caller owns the bitmap and the context; NULL on failure.
    CBitmap* Create(CDC* pRefDC, CDC* pMemDC, const CRect& rect);
    // The same with an 8-bit section whose colour table is the palette's
    // (required) 256 entries. Drawing into it keeps every colour; the
    // colours are mapped to the table when its bits are read back.
    CBitmap* CreateDIB(CDC* pRefDC, CDC* pMemDC, const CRect& rect, CPalette* pPalette);

    // The bitmap, of the rectangle's size and selected into pDC, as a packed
    // DIB (40-byte header, colour table, bottom-up rows padded to 4 bytes),
    // led by the 14-byte BMP file header when bFileHeader is set. 16- and
    // 32-bit bitmaps become 24-bit ones without a colour table. The palette
    // (may be NULL) is selected while the bits are read. Afterwards the
    // bitmap this tool replaced in pDC is selected back. A global-memory
    // handle the caller frees; 0 on failure. nResolution is not used.
    HGLOBAL BitmapToDib(CDC* pDC, CBitmap* pBitmap, const CRect& rect, CPalette* pPalette, int nResolution,
                        BOOL bFileHeader);

    // Puts back into pMemDC what this tool's bitmap replaced there, for a
    // context ended without BitmapToDib.
    void Release(CDC* pMemDC) { SelectReplacedBack(pMemDC); }

    // The size in bytes of the colour table of the last DIB made (8, 64,
    // 1024 or 0).
    int GetColorTableSize() const { return m_nColorTableSize; }

private:
    CBitmap* SelectNew(CDC* pMemDC, CBitmap* pBitmap);
    void SelectReplacedBack(CDC* pDC);

    int m_nColorTableSize = 256;
    // What each memory context held before this tool selected its bitmap,
    // by context handle: print bands are made one after another and
    // converted later, so one remembered bitmap would put the last band's
    // bitmap back into every other band's context.
    std::map<HDC, CBitmap*> m_replacedBitmaps;
};
