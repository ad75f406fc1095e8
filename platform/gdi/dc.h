#pragma once
// A device context: draws into a 32-bit image (a window's backing image, a
// caller's QImage, or the bitmap selected into a memory context) the way
// the old platform's device contexts did.
//
// Coordinates are device pixels; rectangles include their left and top
// edges and exclude their right and bottom edges. The context keeps its own
// clip region, because drawing code asks for it back (the clip box, whether
// a rectangle is visible) and shrinks it as it goes. Without a clip region
// the whole surface is drawn on.
//
// Pictures are copied and stretched pixel by pixel (nearest source pixel,
// which is what colour-on-colour stretching gives); pens and brushes are
// filled through QPainter's raster engine, whose raster operations give the
// merge-pen mix. Only the raster operations, modes and objects the system
// uses so far are known: other values are remembered and draw as the
// defaults do.
//
// Every context has a 32-bit handle from a process-wide table, by which it
// crosses the automation boundary; the handle is valid until the context
// ends and is not handed out again at once.
//
// The owner of the surface keeps it alive while the context draws on it.
// One thread at a time per context; FromHandle from any thread, but only
// the context's own thread may use what it finds.

#include "gditypes.h"

#include <QRegion>

#include <memory>
#include <utility>

class QImage;
class CBitmap;
class CBrush;
class CGdiObject;
class CPalette;
class CPen;
class CRgn;
struct RECT;

class CDC {
public:
    // A context with nothing to draw on until CreateCompatibleDC.
    CDC();
    // Draws on the caller's image (Format_RGB32, ARGB32 or
    // ARGB32_Premultiplied; any other format leaves nothing to draw on).
    explicit CDC(QImage* image);
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC GetSafeHdc() const { return m_hDC; }
    // The context of a handle; NULL when the handle is no context (any more).
    static CDC* FromHandle(HDC hDC);

    // A memory context; it draws on a 1 x 1 bitmap until a bitmap is selected.
    BOOL CreateCompatibleDC(CDC* pDC);

    // Each returns the object it replaces, NULL when the object cannot be
    // selected here (one never made, or a bitmap into a context that is not
    // a memory context).
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CBitmap* SelectObject(CBitmap* bitmap);
    CGdiObject* SelectObject(CGdiObject* object);
    CGdiObject* SelectStockObject(int index);
    CPalette* SelectPalette(CPalette* palette, BOOL forceBackground);
    // There is no palette hardware: nothing changes, 0 entries.
    UINT RealizePalette() { return 0; }

    int SetROP2(int drawMode);
    int GetROP2() const { return m_nROP2; }
    int SetBkMode(int mode);
    int GetBkMode() const { return m_nBkMode; }
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const { return m_crBkColor; }
    int SetStretchBltMode(int mode);
    int GetStretchBltMode() const { return m_nStretchMode; }

    // The smallest rectangle around what may still be drawn, and the kind
    // of that region (NULLREGION once nothing can be drawn).
    int GetClipBox(RECT* rect) const;
    BOOL RectVisible(const RECT* rect) const;
    // Each returns the kind of the clip region it leaves.
    int IntersectClipRect(int left, int top, int right, int bottom);
    int IntersectClipRect(const RECT* rect);
    int ExcludeClipRect(int left, int top, int right, int bottom);
    int ExcludeClipRect(const RECT* rect);
    // A copy of the region becomes the clip region; NULL removes it.
    int SelectClipRgn(CRgn* region);

    // Fills with the brush and outlines with the pen, mixed by the raster
    // operation. The figure covers left..right-1 and top..bottom-1 with a
    // pen, one pixel less each way with the null pen.
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(const RECT* rect);

    // Copies pixels of another context (SRCCOPY only); what lies outside the
    // source surface is left as it was.
    BOOL BitBlt(int x, int y, int width, int height, CDC* pSrcDC, int xSrc, int ySrc, DWORD rop);

    // Draws part of an 8-bit, uncompressed, bottom-up device-independent
    // bitmap stretched into the destination (SRCCOPY, DIB_RGB_COLORS). The
    // source rectangle counts rows from the bitmap's bottom edge and must lie
    // inside the bitmap; widths and heights must be positive. Returns the
    // number of source rows, 0 when the call cannot be done.
    int StretchDIBits(int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                      int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);

protected:
    // Limits every drawing to this part of the surface, whatever clip region
    // is selected later, as a window's paint is limited to what was invalid.
    void SetSystemRegion(const QRegion& region);
    // The rectangle around what was drawn since the last call, so that a
    // window's context shows only that part; empty when nothing was drawn.
    QRect TakeDrawnBounds() { return std::exchange(m_drawn, QRect()); }

private:
    QImage* Surface() const;
    // What may be drawn: the clip region within the system region and the
    // surface.
    QRegion Visible() const;
    int ClipKind() const;

    HDC m_hDC;
    QImage* m_pImage = nullptr;
    bool m_bMemory = false;
    std::unique_ptr<CBitmap> m_pDefaultBitmap;
    CBitmap* m_pBitmap = nullptr;
    bool m_bClip = false;
    QRegion m_clip;
    bool m_bSystem = false;
    QRegion m_system;
    QRect m_drawn;
    CPen* m_pPen;
    CBrush* m_pBrush;
    CPalette* m_pPalette = nullptr;
    int m_nROP2 = R2_COPYPEN;
    int m_nBkMode = OPAQUE;
    COLORREF m_crBkColor = RGB(255, 255, 255);
    int m_nStretchMode = BLACKONWHITE;
};
