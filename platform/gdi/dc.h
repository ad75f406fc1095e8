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
// merge-pen mix. Figures are drawn without smoothing, as on the old
// platform. Only the raster operations, modes and objects the system uses
// so far are known: other values are remembered and draw as the defaults do.
//
// Text is CP932 bytes, converted where it is drawn or measured; a count of
// -1 takes the text up to its terminating zero. Text needs the Qt
// application (fonts are Qt's); a context without a surface still measures.
//
// Every context has a 32-bit handle from a process-wide table, by which it
// crosses the automation boundary; the handle is valid until the context
// ends and is not handed out again at once.
//
// The owner of the surface keeps it alive while the context draws on it.
// One thread at a time per context; FromHandle from any thread, but only
// the context's own thread may use what it finds.

#include "gditypes.h"
#include "icon.h"

#include "platform/core/rect.h"

#include <QRegion>

#include <memory>
#include <utility>
#include <vector>

class QImage;
class CBitmap;
class CBrush;
class CFont;
class CGdiObject;
class CString;
class QFont;
class QPainter;
class CPalette;
class CPen;
class CRgn;
namespace platform::gdi {
class CDibPixels;
}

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
    CFont* SelectObject(CFont* font);
    CGdiObject* SelectObject(CGdiObject* object);
    CGdiObject* SelectStockObject(int index);
    CPalette* SelectPalette(CPalette* palette, BOOL forceBackground);
    // There is no palette hardware: nothing changes, 0 entries.
    UINT RealizePalette() { return 0; }

    // The pen, brush, font or bitmap in use (OBJ_PEN, OBJ_BRUSH, OBJ_FONT,
    // OBJ_BITMAP); NULL for any other kind. A context starts with the stock
    // system font; only a memory context has a bitmap.
    CGdiObject* GetCurrentObject(UINT objectType) const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;
    CPalette* GetCurrentPalette() const { return m_pPalette; }

    // Logical units from device units: no context has a mapping mode, so
    // both are pixels, apart by the window origin.
    void DPtoLP(POINT* points, int count = 1) const;
    // The logical point drawn at the device's top-left pixel ((0, 0) at
    // first): a picture of part of a larger one is drawn in the larger
    // one's coordinates. Clip regions selected with SelectClipRgn stay in
    // device pixels; every other coordinate is logical. Returns the
    // previous origin.
    CPoint SetWindowOrg(int x, int y);
    CPoint GetWindowOrg() const { return m_windowOrigin; }

    int SetROP2(int drawMode);
    int GetROP2() const { return m_nROP2; }
    int SetBkMode(int mode);
    int GetBkMode() const { return m_nBkMode; }
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const { return m_crBkColor; }
    // The pixels a logical inch (LOGPIXELSX, LOGPIXELSY): 96, as on the old
    // platform's screens; the surface's size (HORZRES, VERTRES); both
    // stretches (RASTERCAPS); 0 for any other index. A printer's context
    // answers for its page.
    virtual int GetDeviceCaps(int index) const;
    int SetStretchBltMode(int mode);
    int GetStretchBltMode() const { return m_nStretchMode; }
    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return m_crTextColor; }
    UINT SetTextAlign(UINT flags);
    UINT GetTextAlign() const { return m_nTextAlign; }
    int SetPolyFillMode(int mode);
    int GetPolyFillMode() const { return m_nPolyFillMode; }
    // Where hatches and patterns begin (device pixels; (0, 0) at first):
    // a pattern that belongs to a picture begins at the picture's corner,
    // so that it moves with the picture when the window scrolls. Returns
    // the previous origin.
    CPoint SetBrushOrg(int x, int y);
    CPoint GetBrushOrg() const { return m_brushOrigin; }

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

    // Keeps the clip region, the selected pen, brush, font and palette,
    // the modes, colours and origins on a stack, and returns the new depth
    // (from 1). RestoreDC takes back the state saved at that depth (-1:
    // the last one saved) and forgets it and those saved after it; FALSE
    // when there is no such state. The bitmap stays selected.
    int SaveDC();
    BOOL RestoreDC(int nSavedDC);

    // Fills with the brush and outlines with the pen, mixed by the raster
    // operation. The figure covers left..right-1 and top..bottom-1 with a
    // pen, one pixel less each way with the null pen.
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(const RECT* rect);
    // The ellipse inside the rectangle, filled and outlined as Rectangle.
    BOOL Ellipse(int left, int top, int right, int bottom);
    BOOL Ellipse(const RECT* rect);
    // The closed outline through the points, its inside told by the fill
    // mode, filled with the brush and outlined with the pen; FALSE for fewer
    // than 2 points.
    BOOL Polygon(const POINT* points, int count);

    // Lines with the pen, mixed by the raster operation; each line leaves
    // out its end point, as the next line starts there. Polyline neither
    // uses nor moves the current position; FALSE for fewer than 2 points.
    CPoint MoveTo(int x, int y);
    BOOL LineTo(int x, int y);
    BOOL Polyline(const POINT* points, int count);

    // Fills with the given brush, whatever the raster operation.
    void FillRect(const RECT* rect, CBrush* brush);
    // The dotted frame of a focused item along the inside of the rectangle,
    // each dot inverting the pixel under it, so that drawing it twice
    // takes it away.
    void DrawFocusRect(const RECT* rect);
    // Fills the region with the brush in use, mixed by the raster operation.
    BOOL PaintRgn(CRgn* region);
    // Paints a frame width pixels wide and height pixels high along the
    // inside of the region's edge with the brush.
    BOOL FrameRgn(CRgn* region, CBrush* brush, int width, int height);

    // Draws the icon with its top-left corner at (x, y), stretched to width
    // x height (its own size where they are 0); pixels outside its mask are
    // left as they were. Any flags draw the icon whole (DI_NORMAL).
    BOOL DrawIconEx(int x, int y, HICON icon, int width, int height, UINT flags);

    // Writes the text in the text colour, placed by the text alignment
    // around (x, y); in opaque mode its cells are filled with the background
    // colour first.
    BOOL TextOut(int x, int y, const char* text, int count);
    BOOL TextOut(int x, int y, const CString& text);
    // Writes the text into the rectangle as the format says (DT_ values):
    // DT_SINGLELINE keeps it on one line, placed vertically by DT_VCENTER
    // or DT_BOTTOM; DT_WORDBREAK breaks lines between words to fit the
    // width; an '&' underlines the next character ("&&" writes one) unless
    // DT_NOPREFIX; a single line too wide for the rectangle ends in "..."
    // with DT_END_ELLIPSIS; the text is clipped to the rectangle unless
    // DT_NOCLIP.
    // Returns the height of the text, 0 when nothing can be written.
    int DrawText(const char* text, int count, RECT* rect, UINT format);
    int DrawText(const CString& text, RECT* rect, UINT format);
    // The measures of the current font; FALSE without a record to fill.
    BOOL GetTextMetrics(TEXTMETRIC* metrics) const;
    // The width and height of the text in the current font.
    CSize GetTextExtent(const char* text, int count) const;
    CSize GetTextExtent(const CString& text) const;

    // Copies pixels of another context (SRCCOPY), or combines them with the
    // destination's colours (SRCAND, SRCINVERT: a mask and an image draw a
    // picture without its background); what lies outside the source
    // surface is left as it was.
    BOOL BitBlt(int x, int y, int width, int height, CDC* pSrcDC, int xSrc, int ySrc, DWORD rop);

    // Copies the source rectangle of another context stretched into the
    // destination, each pixel taking the source pixel under its centre, as
    // StretchDIBits does (SRCCOPY only). The source rectangle must lie inside
    // the source surface and sizes must be positive.
    BOOL StretchBlt(int x, int y, int width, int height, CDC* pSrcDC, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, DWORD rop);

    // Draws part of a device-independent bitmap, read as its header says
    // (any form platform::gdi::CDibPixels reads), stretched into the
    // destination (SRCCOPY, DIB_RGB_COLORS). The caller vouches that the
    // header's colour table and the rows are there, as the old platform's
    // callers did; bytes nobody vouches for are opened with CDibPixels and
    // drawn with the form below. The source rectangle counts rows from the
    // bitmap's first row in memory (its bottom edge when the rows run
    // bottom-up) and must lie inside the bitmap; widths and heights must be
    // positive. Returns the number of source rows, 0 when the call cannot
    // be done.
    int StretchDIBits(int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                      int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
    int StretchDIBits(int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                      int srcHeight, const platform::gdi::CDibPixels& pixels, DWORD rop);

protected:
    // Limits every drawing to this part of the surface, whatever clip region
    // is selected later, as a window's paint is limited to what was invalid.
    void SetSystemRegion(const QRegion& region);
    // The rectangle around what was drawn since the last call, so that a
    // window's context shows only that part; empty when nothing was drawn.
    QRect TakeDrawnBounds() { return std::exchange(m_drawn, QRect()); }

private:
    QImage* Surface() const;
    // Clips the painter to what may be drawn, sets the mix and the brush
    // origin, and counts what may be drawn as drawn.
    void Prepare(QPainter& painter);
    // Draws what follows in logical coordinates.
    void TranslateToLogical(QPainter& painter) const;
    const QFont& TextFont() const;
    // What may be drawn: the clip region within the system region and the
    // surface.
    QRegion Visible() const;
    int ClipKind() const;
    // Device pixels from logical ones.
    QRect ToDevice(const QRect& rect) const;
    QPoint ToDevice(int x, int y) const;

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
    CFont* m_pFont = nullptr;  // NULL: the stock system font
    CPalette* m_pPalette = nullptr;
    int m_nROP2 = R2_COPYPEN;
    int m_nBkMode = OPAQUE;
    COLORREF m_crBkColor = RGB(255, 255, 255);
    int m_nStretchMode = BLACKONWHITE;
    COLORREF m_crTextColor = RGB(0, 0, 0);
    UINT m_nTextAlign = TA_LEFT | TA_TOP;
    int m_nPolyFillMode = ALTERNATE;
    CPoint m_brushOrigin{0, 0};
    CPoint m_windowOrigin{0, 0};
    CPoint m_currentPosition{0, 0};
    struct SavedState {
        bool bClip;
        QRegion clip;
        CPen* pPen;
        CBrush* pBrush;
        CFont* pFont;
        CPalette* pPalette;
        int nROP2;
        int nBkMode;
        COLORREF crBkColor;
        int nStretchMode;
        COLORREF crTextColor;
        UINT nTextAlign;
        int nPolyFillMode;
        CPoint brushOrigin;
        CPoint windowOrigin;
        CPoint currentPosition;
    };
    std::vector<SavedState> m_saved;  // SaveDC's, the last saved at the back
};
