/*
 * Paints the parts of a view that lie outside the map sheets themselves, and realizes its palette.
 * The drawing helpers work through the context's clip region: DrawNoMapPicture takes its bounds
 * out of it, and FillClipBoxWhite whitens only what is still in it, so the order of such calls
 * decides what stays visible. The modes, alignment, brush and palette that a helper changes in the
 * context are put back before it returns.
 */
#include "mapviewpainting.h"

#include "foundation/kivpalettefile.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/rgn.h"
#include "platform/win/modulepictures.h"
#include "platform/win/wnd.h"

#include <algorithm>

namespace controlcore {

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr SIZE kNoMapPicture{320, 240};
constexpr SIZE kNoAreaPicture{38, 40};

} // namespace

bool RectsMeet(const CDblRect& a, const CDblRect& b)
{
    // On each axis the later start must not pass the earlier end: 0 to 10 and 10 to 20 give 10 <=
    // 10 and meet. A rectangle with reversed edges meets nothing.
    return std::max(a.left, b.left) <= std::min(a.right, b.right) &&
           std::max(a.top, b.top) <= std::min(a.bottom, b.bottom);
}

CPalette* PaletteOf(const CKivPaletteFile* palette) { return palette ? palette->m_pPalette.get() : nullptr; }

void FillClipBoxWhite(CDC* pDC)
{
    RECT rest;
    // The clip box is only the bounding rectangle, but the fill is still clipped, so pixels
    // excluded earlier inside it keep their picture.
    if (pDC->GetClipBox(&rest) != NULLREGION) {
        CBrush white(kWhite);
        pDC->FillRect(&rest, &white);
    }
}

void PaintHatchedRegion(CDC* pDC, CRgn& region, int hatch, COLORREF color)
{
    // In opaque mode the hatch brush would fill its gaps with the background colour and hide the
    // map.
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CBrush frame(color);
    pDC->FrameRgn(&region, &frame, 2, 2);
    CBrush hatched;
    hatched.CreateHatchBrush(hatch, color);
    CBrush* const old = pDC->SelectObject(&hatched);
    pDC->PaintRgn(&region);
    // The old brush must return before hatched is destroyed, as GDI does not delete a brush that
    // is still selected.
    pDC->SelectObject(old);
    pDC->SetBkMode(oldMode);
}

void DrawNoMapPicture(CDC* pDC, const RECT* bounds, const char* module, UINT bitmapId, const CString& text)
{
    CBrush white(kWhite);
    pDC->FillRect(bounds, &white);
    const int cx = (bounds->left + bounds->right) / 2;
    const int cy = (bounds->top + bounds->bottom) / 2;
    DrawModuleBitmap(pDC, module, bitmapId, cx - kNoMapPicture.cx / 2, cy - kNoMapPicture.cy / 2);
    // For "AB\nCD" split is 2, giving "AB" and "CD"; without a '\n' the whole text goes above the
    // centre and the second line is empty.
    const int split = text.Find('\n');
    const CString first = split < 0 ? text : text.Left(split);
    const CString second = split < 0 ? CString() : text.Mid(split + 1);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    // Both lines are put at the same point: bottom alignment stands the first on it, top alignment
    // hangs the second from it.
    const UINT oldAlign = pDC->SetTextAlign(TA_BOTTOM | TA_CENTER);
    pDC->TextOut(cx, cy, first);
    pDC->SetTextAlign(TA_TOP | TA_CENTER);
    pDC->TextOut(cx, cy, second);
    pDC->SetTextAlign(oldAlign);
    pDC->SetBkMode(oldMode);
    // This has to come last, since excluding the bounds earlier would clip away the picture and
    // its text.
    pDC->ExcludeClipRect(bounds);
}

void DrawNoAreaPicture(CDC* pDC, const RECT* rect, const char* module, UINT bitmapId)
{
    if (!pDC || !rect)
        return;
    pDC->FillRect(rect, static_cast<CBrush*>(GetStockObject(WHITE_BRUSH)));
    const int cx = (rect->left + rect->right) / 2;
    const int cy = (rect->top + rect->bottom) / 2;
    DrawModuleBitmap(pDC, module, bitmapId, cx - kNoAreaPicture.cx / 2, cy - kNoAreaPicture.cy / 2);
}

UINT RealizeWindowPalette(CWnd* window, CPalette* palette, BOOL foreground, BOOL& realizing)
{
    CDC* const pDC = window && window->GetSafeHwnd() ? window->GetDC() : nullptr;
    if (!pDC)
        return 0;
    UINT realized = 0;
    if (palette) {
        // The second argument asks for background, hence the negation.
        CPalette* const old = pDC->SelectPalette(palette, !foreground);
        realizing = TRUE;
        realized = pDC->RealizePalette();
        realizing = FALSE;
        if (realized)
            window->Invalidate(FALSE);
        // The old palette goes back as a background one, and before the context is released.
        pDC->SelectPalette(old, TRUE);
    }
    window->ReleaseDC(pDC);
    return realized;
}

} // namespace controlcore
