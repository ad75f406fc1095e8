/*
 * Implements a device context that draws into a 32-bit QImage, either one given to it or that of
 * the bitmap selected into a memory context. Drawing calls take their target from Surface and keep
 * within Visible, which joins the surface's bounds, the system region and the clip region. Shapes
 * and text go through a QPainter made for the call, while block transfers write the pixel rows
 * themselves. Clip regions are held in device pixels, and the window origin is what separates
 * those from logical coordinates. Selected pens, brushes, fonts and bitmaps are held by pointer
 * and must outlive their selection. SaveDC and RestoreDC treat the drawing state as a stack.
 */
#include "dc.h"

#include "bitmap.h"
#include "font.h"
#include "gdiqt.h"
#include "packeddib.h"
#include "palette.h"
#include "rgn.h"

#include "platform/core/cstring.h"
#include "platform/core/handletable.h"
#include "platform/text/qtext.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

using platform::gdi::RegionKind;
using platform::gdi::ToPixel;
using platform::gdi::ToQPolygon;
using platform::gdi::ToQRect;

namespace {

bool IsDrawable(const QImage& image)
{
    // These formats take four bytes a pixel, laid out as QRgb. The block transfers rely on that
    // when they step by part.left() * 4 and cast rows to QRgb.
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied: return true;
    default: return false;
    }
}

// Whether pixel (x, y) of the device lies on a line of the hatch: the
// pattern repeats every 8 pixels from the device's origin.
bool OnHatch(int style, int x, int y)
{
    const bool horizontal = (y & 7) == 7;
    const bool vertical = (x & 7) == 7;
    // Along a falling diagonal x - y is constant, along a rising one x + y is: (9, 1) gives 8 & 7
    // = 0 and lies on a falling line, (3, 4) gives 7 and lies on a rising one.
    const bool downward = ((x - y) & 7) == 0;
    const bool upward = ((x + y) & 7) == 7;
    switch (style) {
    case HS_HORIZONTAL: return horizontal;
    case HS_VERTICAL: return vertical;
    case HS_FDIAGONAL: return downward;
    case HS_BDIAGONAL: return upward;
    case HS_CROSS: return horizontal || vertical;
    // Every style without a case of its own gets both diagonals.
    default: return downward || upward;
    }
}

// The brush as Qt fills it; a hatch is an 8 x 8 texture whose gaps are
// fully transparent in transparent mode, which both the copy and the merge
// mix leave unchanged beneath.
QBrush ToQBrush(const CBrush& brush, int bkMode, COLORREF bkColor, COLORREF textColor)
{
    // There is no case for a hollow brush here, so callers must sort it out first.
    const QRgb color = ToPixel(brush.GetColor());
    if (brush.GetStyle() == CBrush::solid)
        return QBrush(QColor::fromRgb(color));
    QImage texture(8, 8, QImage::Format_ARGB32_Premultiplied);
    if (brush.GetStyle() == CBrush::halftone) {
        // A checkerboard of the two colours: (0, 0) takes the text colour, (1, 0) the background
        // colour.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                texture.setPixel(x, y, ToPixel((x + y) % 2 == 0 ? textColor : bkColor));
        return QBrush(texture);
    }
    const QRgb gap = bkMode == OPAQUE ? ToPixel(bkColor) : 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            texture.setPixel(x, y, OnHatch(brush.GetHatch(), x, y) ? color : gap);
    return QBrush(texture);
}

// A pen as Qt strokes it. A line 1 pixel wide leaves out its end point, as
// the old platform's lines did; a wider one has round ends and joins.
QPen ToQPen(const CPen& pen)
{
    if (pen.GetStyle() == PS_NULL)
        return QPen(Qt::NoPen);
    QPen result(QColor::fromRgb(ToPixel(pen.GetColor())), pen.GetWidth());
    // Wide pens return before the dash patterns are reached, so a dashed style wider than 1 is
    // drawn solid.
    if (pen.GetWidth() > 1) {
        result.setCapStyle(Qt::RoundCap);
        result.setJoinStyle(Qt::RoundJoin);
        return result;
    }
    result.setCapStyle(Qt::FlatCap);
    result.setJoinStyle(Qt::MiterJoin);
    // Qt measures dash patterns in pen widths, here one pixel: PS_DASH draws 18 pixels and skips
    // 6.
    switch (pen.GetStyle()) {
    case PS_DASH: result.setDashPattern({18, 6}); break;
    case PS_DOT: result.setDashPattern({3, 3}); break;
    case PS_DASHDOT: result.setDashPattern({9, 6, 3, 6}); break;
    case PS_DASHDOTDOT: result.setDashPattern({9, 3, 3, 3, 3, 3}); break;
    default: break;
    }
    return result;
}

QBrush ToQBrushOrNone(const CBrush& brush, int bkMode, COLORREF bkColor, COLORREF textColor)
{
    return brush.GetStyle() == CBrush::hollow ? QBrush(Qt::NoBrush) : ToQBrush(brush, bkMode, bkColor, textColor);
}

QString ToQString(const char* text, int count)
{
    if (!text)
        return QString();
    // A negative count means that the text ends at its terminating zero. Otherwise exactly count
    // bytes are taken, so the text needs no terminator.
    return platform::text::ToQString(count < 0 ? std::string_view(text)
                                               : std::string_view(text, static_cast<size_t>(count)));
}

// The pixels of the region no farther than width pixels across or height
// pixels up or down from its outside.
QRegion Frame(const QRegion& region, int width, int height)
{
    // Widths beyond any window are held, so that the loops stay short.
    width = std::clamp(width, 0, 4096);
    height = std::clamp(height, 0, 4096);
    QRegion inner = region;
    // A pixel stays in the inner part only while the region also holds its neighbours up to width
    // away on both sides. For columns 0 to 9 and a width of 1, the shifted copies cover 1 to 10
    // and -1 to 8, which leaves 1 to 8 inside and columns 0 and 9 as the frame.
    for (int dx = 1; dx <= width; ++dx)
        inner = inner.intersected(region.translated(dx, 0)).intersected(region.translated(-dx, 0));
    // The vertical pass shifts what the horizontal one left, not the region itself. This makes the
    // test cover a whole rectangle around each pixel, so the frame keeps its thickness at inward
    // corners too.
    const QRegion across = inner;
    for (int dy = 1; dy <= height; ++dy)
        inner = inner.intersected(across.translated(0, dy)).intersected(across.translated(0, -dy));
    return region.subtracted(inner);
}

QPainter::CompositionMode ToCompositionMode(int drawMode)
{
    switch (drawMode) {
    case R2_NOT: return QPainter::RasterOp_NotDestination;
    case R2_MERGEPEN: return QPainter::RasterOp_SourceOrDestination;
    case R2_MASKPEN: return QPainter::RasterOp_SourceAndDestination;
    // Modes without a case of their own paint over what is there.
    default: return QPainter::CompositionMode_SourceOver;
    }
}

CHandleTable<CDC>& ContextTable()
{
    // Being local to the function, the table is made at its first use, so a context constructed
    // during static initialisation already finds it.
    static CHandleTable<CDC> table;
    return table;
}

bool FitsInt(LONGLONG value) { return value >= INT_MIN && value <= INT_MAX; }

// A row of 32-bit pixels, each taken from the source column given. Four
// pixels are read before any is written: the writes could otherwise alias
// the pixels still to be read, and every read would wait for the write
// before it. Look-ups by column do not vectorise without gather
// instructions, and GCC's emulation of them is slower than plain loads, so
// it is kept from trying.
#if defined(__GNUC__) && !defined(__clang__)
[[gnu::optimize("no-tree-vectorize")]]
#endif
void GatherRow(QRgb* out, int count, const QRgb* in, const int* columns)
{
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const QRgb a = in[columns[i]], b = in[columns[i + 1]], c = in[columns[i + 2]], d = in[columns[i + 3]];
        out[i] = a;
        out[i + 1] = b;
        out[i + 2] = c;
        out[i + 3] = d;
    }
    // The up to three pixels that do not fill a group of four.
    for (; i < count; ++i)
        out[i] = in[columns[i]];
}

// Stretching: each destination pixel takes the source pixel under its
// centre.
int SourceOf(LONGLONG offset, int destSize, int srcSize)
{
    // Halving 4 pixels to 2 takes source pixels 1 and 3; doubling 2 to 4 takes 0, 0, 1, 1. For
    // offsets from 0 to destSize - 1 the result stays below srcSize. The product is made in 64
    // bits, since two large sizes would overflow an int.
    return static_cast<int>((2 * offset + 1) * srcSize / (2 * LONGLONG{destSize}));
}

// The source column of each destination column of the bounds.
std::vector<int> SourceColumns(const QRect& bounds, int xDest, int destWidth, int xSrc, int srcWidth)
{
    // The table starts at the left of the bounds, not at xDest, so callers index it with a column
    // less bounds.left(). Its entries already include xSrc.
    std::vector<int> columns(static_cast<size_t>(bounds.width()));
    for (size_t i = 0; i < columns.size(); ++i)
        columns[i] = xSrc + SourceOf(bounds.left() + static_cast<LONGLONG>(i) - xDest, destWidth, srcWidth);
    return columns;
}

} // namespace

CDC::CDC()
    : m_hDC(ContextTable().Add(this)),
      m_pPen(static_cast<CPen*>(GetStockObject(BLACK_PEN))),
      m_pBrush(static_cast<CBrush*>(GetStockObject(WHITE_BRUSH)))
{
}

CDC::CDC(QImage* image) : CDC()
{
    // An image of another format leaves the context without a surface, and drawing calls then do
    // nothing or report failure. Only the pointer is kept, so the image must outlive the context.
    if (image && IsDrawable(*image))
        m_pImage = image;
}

// Taking the handle out keeps FromHandle from returning a context that no longer exists.
CDC::~CDC() { ContextTable().Remove(m_hDC); }

CDC* CDC::FromHandle(HDC hDC) { return ContextTable().Lookup(hDC); }

BOOL CDC::CreateCompatibleDC(CDC*)
{
    // A context that already has a surface is not turned into a memory context.
    if (Surface())
        return FALSE;
    // A memory context starts with a bitmap of one pixel of its own. Surface uses m_pBitmap
    // without a test, so there has to be one from the moment m_bMemory is set.
    m_pDefaultBitmap = std::make_unique<CBitmap>();
    m_pDefaultBitmap->CreateCompatibleBitmap(this, 1, 1);
    m_pBitmap = m_pDefaultBitmap.get();
    m_bMemory = true;
    return TRUE;
}

QImage* CDC::Surface() const
{
    if (m_bMemory)
        return m_pBitmap->GetImage();
    return m_pImage;
}

QRegion CDC::Visible() const
{
    const QImage* surface = Surface();
    // Without a surface this starts as an empty region, so the result is empty whatever the clip
    // is.
    QRegion visible(surface ? surface->rect() : QRect());
    // The system region narrows the result on its own, apart from the clip, so lifting the clip
    // with SelectClipRgn does not lift it.
    if (m_bSystem)
        visible &= m_system;
    return m_bClip ? m_clip.intersected(visible) : visible;
}

void CDC::SetSystemRegion(const QRegion& region)
{
    m_system = region;
    m_bSystem = true;
}

int CDC::ClipKind() const
{
    return Surface() ? RegionKind(Visible(), nullptr) : RGN_ERROR;
}

CPen* CDC::SelectObject(CPen* pen)
{
    // A refused pen leaves the old one selected. The null returned then differs from the previous
    // pen that a successful call gives back for restoring later.
    if (!pen || !pen->IsCreated())
        return nullptr;
    return std::exchange(m_pPen, pen);
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    if (!brush || !brush->IsCreated())
        return nullptr;
    return std::exchange(m_pBrush, brush);
}

CFont* CDC::SelectObject(CFont* font)
{
    if (!font || !font->IsCreated())
        return nullptr;
    // Read through GetCurrentFont, the first selection returns the system font rather than null,
    // so the caller has something to select back.
    CFont* const previous = GetCurrentFont();
    m_pFont = font;
    return previous;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    // Only a memory context can change what it draws on; one made on an image keeps that image.
    if (!m_bMemory || !bitmap || !bitmap->IsCreated())
        return nullptr;
    return std::exchange(m_pBitmap, bitmap);
}

CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    // The object's real type picks the overload. Null and kinds that cannot be selected this way
    // fail all four casts and give null.
    if (auto* pen = dynamic_cast<CPen*>(object))
        return SelectObject(pen);
    if (auto* brush = dynamic_cast<CBrush*>(object))
        return SelectObject(brush);
    if (auto* bitmap = dynamic_cast<CBitmap*>(object))
        return SelectObject(bitmap);
    if (auto* font = dynamic_cast<CFont*>(object))
        return SelectObject(font);
    return nullptr;
}

CGdiObject* CDC::GetCurrentObject(UINT objectType) const
{
    switch (objectType) {
    case OBJ_PEN: return m_pPen;
    case OBJ_BRUSH: return m_pBrush;
    case OBJ_FONT: return GetCurrentFont();
    case OBJ_BITMAP: return GetCurrentBitmap();
    default: return nullptr;
    }
}

int CDC::GetDeviceCaps(int index) const
{
    constexpr int kPixelsPerInch = 96;
    const QImage* surface = Surface();
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return kPixelsPerInch;
    // The resolution is that of the surface in pixels, so it follows the selected bitmap in a
    // memory context, and is 0 where nothing can be drawn.
    case HORZRES: return surface ? surface->width() : 0;
    case VERTRES: return surface ? surface->height() : 0;
    case RASTERCAPS: return RC_STRETCHBLT | RC_STRETCHDIB;
    default: return 0;
    }
}

CBitmap* CDC::GetCurrentBitmap() const { return m_bMemory ? m_pBitmap : nullptr; }

CFont* CDC::GetCurrentFont() const
{
    // No font is stored until one is selected; until then the stock system font stands in.
    return m_pFont ? m_pFont : static_cast<CFont*>(GetStockObject(SYSTEM_FONT));
}

const QFont& CDC::TextFont() const { return GetCurrentFont()->GetQFont(); }

void CDC::Prepare(QPainter& painter)
{
    const QRegion visible = Visible();
    // Figures without bounds of their own count all they may reach as drawn.
    m_drawn |= visible.boundingRect();
    // This has to come before the translation below, because the visible region is in device
    // pixels and the painter would otherwise shift it.
    painter.setClipRegion(visible);
    painter.setCompositionMode(ToCompositionMode(m_nROP2));
    TranslateToLogical(painter);
}

void CDC::TranslateToLogical(QPainter& painter) const
{
    // The clip region is set first, in device pixels; the brush origin
    // stays a device point.
    painter.translate(-m_windowOrigin.x, -m_windowOrigin.y);
    // The painter shifts the brush origin along with everything else, so the window origin is
    // added to cancel that. With a window origin of 100 and a brush origin of 3, 103 is set and
    // lands on device column 3.
    painter.setBrushOrigin(m_brushOrigin.x + m_windowOrigin.x, m_brushOrigin.y + m_windowOrigin.y);
}

QRect CDC::ToDevice(const QRect& rect) const { return rect.translated(-m_windowOrigin.x, -m_windowOrigin.y); }

QPoint CDC::ToDevice(int x, int y) const { return QPoint(x - m_windowOrigin.x, y - m_windowOrigin.y); }

// The point given becomes the surface's top left corner: after SetWindowOrg(100, 50), logical
// (120, 60) is device (20, 10). Clip regions already set do not move with it.
CPoint CDC::SetWindowOrg(int x, int y) { return std::exchange(m_windowOrigin, CPoint(x, y)); }

void CDC::DPtoLP(POINT* points, int count) const
{
    // The reverse of ToDevice, done in place; a null array or a count of 0 changes nothing.
    for (int i = 0; points && i < count; ++i) {
        points[i].x += m_windowOrigin.x;
        points[i].y += m_windowOrigin.y;
    }
}

CGdiObject* CDC::SelectStockObject(int index)
{
    CGdiObject* stock = GetStockObject(index);
    return stock ? SelectObject(stock) : nullptr;
}

CPalette* CDC::SelectPalette(CPalette* palette, BOOL)
{
    // Null is accepted and means no palette. The palette is only kept here, and none of the
    // drawing calls below consults it.
    return std::exchange(m_pPalette, palette);
}

// These setters store what they are given unchecked and return the old value, so that a caller can
// put it back. Odd values fall back where they are used: a background mode other than OPAQUE
// leaves the background alone, and a fill mode other than WINDING fills odd-even.
int CDC::SetROP2(int drawMode) { return std::exchange(m_nROP2, drawMode); }
int CDC::SetBkMode(int mode) { return std::exchange(m_nBkMode, mode); }
COLORREF CDC::SetBkColor(COLORREF color) { return std::exchange(m_crBkColor, color); }
int CDC::SetStretchBltMode(int mode) { return std::exchange(m_nStretchMode, mode); }
COLORREF CDC::SetTextColor(COLORREF color) { return std::exchange(m_crTextColor, color); }
UINT CDC::SetTextAlign(UINT flags) { return std::exchange(m_nTextAlign, flags); }
int CDC::SetPolyFillMode(int mode) { return std::exchange(m_nPolyFillMode, mode); }
CPoint CDC::SetBrushOrg(int x, int y) { return std::exchange(m_brushOrigin, CPoint(x, y)); }

int CDC::GetClipBox(RECT* rect) const
{
    if (!Surface()) {
        if (rect)
            *rect = RECT{0, 0, 0, 0};
        return RGN_ERROR;
    }
    const int kind = RegionKind(Visible(), rect);
    // The box is in device pixels; its two corners are shifted as two points, left with top and
    // right with bottom.
    if (rect)
        DPtoLP(reinterpret_cast<POINT*>(rect), 2);
    return kind;
}

BOOL CDC::RectVisible(const RECT* rect) const
{
    if (!rect)
        return FALSE;
    const QRect area = ToDevice(ToQRect(*rect));
    // A rectangle that covers no pixel is never visible, even when it lies within the clip.
    return !area.isEmpty() && Visible().intersects(area) ? TRUE : FALSE;
}

int CDC::IntersectClipRect(int left, int top, int right, int bottom)
{
    // The new clip is built from Visible, so it takes in the surface's bounds and the system
    // region as they are now. It is stored in device pixels: moving the window origin or selecting
    // a larger bitmap later does not widen it.
    m_clip = Visible().intersected(ToDevice(ToQRect(left, top, right, bottom)));
    m_bClip = true;
    return ClipKind();
}

int CDC::IntersectClipRect(const RECT* rect)
{
    return rect ? IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom) : RGN_ERROR;
}

int CDC::ExcludeClipRect(int left, int top, int right, int bottom)
{
    // Without an earlier clip this starts from the whole visible surface, so the result is the
    // surface less the rectangle.
    m_clip = Visible().subtracted(ToDevice(ToQRect(left, top, right, bottom)));
    m_bClip = true;
    return ClipKind();
}

int CDC::ExcludeClipRect(const RECT* rect)
{
    return rect ? ExcludeClipRect(rect->left, rect->top, rect->right, rect->bottom) : RGN_ERROR;
}

int CDC::SelectClipRgn(CRgn* region)
{
    // A region that was never made leaves the present clip as it was.
    if (region && !region->IsCreated())
        return RGN_ERROR;
    // Null lifts the clip. A region is copied, so the caller may change or delete it afterwards,
    // and it is taken as device pixels, without the shift that the rectangle calls apply.
    m_bClip = region != nullptr;
    m_clip = region ? region->GetRegion() : QRegion();
    return ClipKind();
}

int CDC::SaveDC()
{
    // The values have to stand in the order in which SavedState declares its members. The selected
    // bitmap and the system region are not among them, so RestoreDC leaves both alone.
    m_saved.push_back(SavedState{m_bClip, m_clip, m_pPen, m_pBrush, m_pFont, m_pPalette, m_nROP2, m_nBkMode,
                                 m_crBkColor, m_nStretchMode, m_crTextColor, m_nTextAlign, m_nPolyFillMode,
                                 m_brushOrigin, m_windowOrigin, m_currentPosition});
    return static_cast<int>(m_saved.size());
}

BOOL CDC::RestoreDC(int nSavedDC)
{
    const int depth = static_cast<int>(m_saved.size());
    // Negative values count back from the newest: with three states saved, -1 gives level 3 and -3
    // gives level 1. Zero and levels beyond the stack are refused without changing anything.
    const int level = nSavedDC < 0 ? depth + 1 + nSavedDC : nSavedDC;
    if (level < 1 || level > depth)
        return FALSE;
    // The copy is needed because the next line drops this entry along with all that were saved
    // after it. Restoring level 1 of 3 empties the stack.
    const SavedState state = m_saved[static_cast<size_t>(level - 1)];
    m_saved.resize(static_cast<size_t>(level - 1));
    m_bClip = state.bClip;
    m_clip = state.clip;
    m_pPen = state.pPen;
    m_pBrush = state.pBrush;
    m_pFont = state.pFont;
    m_pPalette = state.pPalette;
    m_nROP2 = state.nROP2;
    m_nBkMode = state.nBkMode;
    m_crBkColor = state.crBkColor;
    m_nStretchMode = state.nStretchMode;
    m_crTextColor = state.crTextColor;
    m_nTextAlign = state.nTextAlign;
    m_nPolyFillMode = state.nPolyFillMode;
    m_brushOrigin = state.brushOrigin;
    m_windowOrigin = state.windowOrigin;
    m_currentPosition = state.currentPosition;
    return TRUE;
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom)
{
    QImage* surface = Surface();
    if (!surface)
        return FALSE;
    // The figure is worked out in device pixels and the painter is never shifted, so the brush
    // origin below goes in without the window origin. Prepare is not used, because the bounds of a
    // rectangle are known and m_drawn need not grow by everything visible.
    const QRect figure = ToDevice(ToQRect(left, top, right, bottom));
    const QRegion visible = Visible();
    // A wide pen's outline spreads beyond the figure by half its width.
    const int spread = m_pPen->GetStyle() == PS_NULL ? 0 : m_pPen->GetWidth() / 2;
    m_drawn |= visible.intersected(figure.adjusted(-spread, -spread, spread, spread)).boundingRect();
    QPainter painter(surface);
    painter.setClipRegion(visible);
    painter.setCompositionMode(ToCompositionMode(m_nROP2));
    painter.setBrushOrigin(m_brushOrigin.x, m_brushOrigin.y);
    // The fill stops one pixel short of the right and bottom edges, which belong to the outline. A
    // figure 10 wide fills 9 columns, and the outline then reaches all 10; with a null pen the
    // last column and row stay untouched.
    if (m_pBrush->GetStyle() != CBrush::hollow)
        painter.fillRect(figure.adjusted(0, 0, -1, -1), ToQBrush(*m_pBrush, m_nBkMode, m_crBkColor, m_crTextColor));
    if (m_pPen->GetStyle() != PS_NULL) {
        // An aliased rectangle outline of w x h covers w + 1 by h + 1 pixels.
        QPen pen = ToQPen(*m_pPen);
        // ToQPen gives wide pens round joins, which would round off the corners.
        pen.setCapStyle(Qt::SquareCap);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(figure.adjusted(0, 0, -1, -1));
    }
    return TRUE;
}

BOOL CDC::Rectangle(const RECT* rect)
{
    return rect ? Rectangle(rect->left, rect->top, rect->right, rect->bottom) : FALSE;
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom)
{
    QImage* surface = Surface();
    if (!surface)
        return FALSE;
    QPainter painter(surface);
    Prepare(painter);
    painter.setPen(ToQPen(*m_pPen));
    painter.setBrush(ToQBrushOrNone(*m_pBrush, m_nBkMode, m_crBkColor, m_crTextColor));
    // One pixel less each way, since an outline covers one pixel more than the size it is given.
    // The coordinates stay logical, as Prepare has already shifted the painter.
    painter.drawEllipse(ToQRect(left, top, right, bottom).adjusted(0, 0, -1, -1));
    return TRUE;
}

BOOL CDC::Ellipse(const RECT* rect)
{
    return rect ? Ellipse(rect->left, rect->top, rect->right, rect->bottom) : FALSE;
}

BOOL CDC::Polygon(const POINT* points, int count)
{
    QImage* surface = Surface();
    if (!surface || !points || count < 2)
        return FALSE;
    QPainter painter(surface);
    Prepare(painter);
    painter.setPen(ToQPen(*m_pPen));
    painter.setBrush(ToQBrushOrNone(*m_pBrush, m_nBkMode, m_crBkColor, m_crTextColor));
    // Qt closes the ring itself, so the last point need not repeat the first.
    painter.drawPolygon(ToQPolygon(points, count), m_nPolyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    return TRUE;
}

CPoint CDC::MoveTo(int x, int y) { return std::exchange(m_currentPosition, CPoint(x, y)); }

BOOL CDC::LineTo(int x, int y)
{
    QImage* surface = Surface();
    if (!surface)
        return FALSE;
    // The position moves on to the end of this line, so successive calls form a chain. The end
    // pixel that a thin line leaves out is drawn by the next line as its start, so an inverting
    // mode does not flip it twice. Without a surface the position stays where it was.
    const CPoint from = std::exchange(m_currentPosition, CPoint(x, y));
    const POINT line[] = {from, {x, y}};
    return Polyline(line, 2);
}

BOOL CDC::Polyline(const POINT* points, int count)
{
    QImage* surface = Surface();
    if (!surface || !points || count < 2)
        return FALSE;
    // Qt's thin lines through points given as reals leave out their end
    // point, as the old platform's lines did; through whole points they
    // would not.
    const QPolygonF line(ToQPolygon(points, count));
    const QPen pen = ToQPen(*m_pPen);
    QPainter painter(surface);
    Prepare(painter);
    painter.setPen(pen);
    painter.drawPolyline(line);
    return TRUE;
}

void CDC::FillRect(const RECT* rect, CBrush* brush)
{
    QImage* surface = Surface();
    if (!surface || !rect || !brush || !brush->IsCreated() || brush->GetStyle() == CBrush::hollow)
        return;
    QPainter painter(surface);
    // The draw mode is not applied here, unlike in the figures drawn with the context's own pen
    // and brush: the fill covers what is there even under R2_NOT.
    painter.setClipRegion(Visible());
    TranslateToLogical(painter);
    painter.fillRect(ToQRect(*rect), ToQBrush(*brush, m_nBkMode, m_crBkColor, m_crTextColor));
}

void CDC::DrawFocusRect(const RECT* rect)
{
    QImage* surface = Surface();
    if (!surface || !rect)
        return;
    const QRect area = ToQRect(*rect).intersected(surface->rect());
    const QRegion visible = Visible();
    // Flipping the 24 colour bits and keeping the top byte makes the drawing its own reverse: a
    // second call with the same rectangle and clip brings the old pixels back.
    const auto invert = [&](int x, int y) {
        if (area.contains(x, y) && visible.contains(QPoint(x, y)))
            surface->setPixel(x, y, surface->pixel(x, y) ^ 0x00FFFFFFu);
    };
    const QRect frame = ToQRect(*rect);
    if (frame.isEmpty())
        return;
    // One dot in two, counted around the frame.
    for (int x = frame.left(); x <= frame.right(); x += 2) {
        invert(x, frame.top());
        // In a frame one pixel high, top and bottom are the same row, and inverting it twice would
        // undo the dots. The test on left and right below guards a frame one pixel wide in the
        // same way.
        if (frame.bottom() != frame.top())
            invert(x, frame.bottom());
    }
    // The sides start two rows below the top, where the row above has already set the corner dot,
    // and stop before the bottom row, whose corners belong to the loop above.
    for (int y = frame.top() + 2; y < frame.bottom(); y += 2) {
        invert(frame.left(), y);
        if (frame.right() != frame.left())
            invert(frame.right(), y);
    }
}

BOOL CDC::PaintRgn(CRgn* region)
{
    QImage* surface = Surface();
    if (!surface || !region || !region->IsCreated())
        return FALSE;
    // Nothing to paint with a hollow brush, yet the call counts as done.
    if (m_pBrush->GetStyle() == CBrush::hollow)
        return TRUE;
    QPainter painter(surface);
    Prepare(painter);
    // This replaces the clip that Prepare set. The painter is shifted by now and reads clips as
    // logical coordinates, so the visible region is moved to those, while the region itself
    // already is in them.
    painter.setClipRegion(Visible().translated(m_windowOrigin.x, m_windowOrigin.y).intersected(region->GetRegion()));
    // Filling the bounding rectangle is enough, as the clip cuts it to the region's shape.
    painter.fillRect(region->GetRegion().boundingRect(), ToQBrush(*m_pBrush, m_nBkMode, m_crBkColor, m_crTextColor));
    return TRUE;
}

BOOL CDC::FrameRgn(CRgn* region, CBrush* brush, int width, int height)
{
    QImage* surface = Surface();
    if (!surface || !region || !region->IsCreated() || !brush || !brush->IsCreated())
        return FALSE;
    if (brush->GetStyle() == CBrush::hollow)
        return TRUE;
    const QRegion frame = Frame(region->GetRegion(), width, height);
    QPainter painter(surface);
    // Here the clip is set before the painter is shifted, so it is the frame that moves to device
    // pixels, the other way round from PaintRgn. The fill after the shift uses the frame's logical
    // bounds again.
    painter.setClipRegion(Visible().intersected(frame.translated(-m_windowOrigin.x, -m_windowOrigin.y)));
    TranslateToLogical(painter);
    painter.fillRect(frame.boundingRect(), ToQBrush(*brush, m_nBkMode, m_crBkColor, m_crTextColor));
    return TRUE;
}

BOOL CDC::DrawIconEx(int x, int y, HICON icon, int width, int height, UINT)
{
    QImage* surface = Surface();
    const QImage* picture = platform::gdi::GetIconImage(icon);
    if (!surface || !picture)
        return FALSE;
    // A width or height of 0 or less stands for the picture's own, each by itself: width 32 with
    // height 0 on a 16 x 16 picture gives 32 x 16.
    const int cx = width > 0 ? width : picture->width();
    const int cy = height > 0 ? height : picture->height();
    const QImage scaled = cx == picture->width() && cy == picture->height()
                              ? *picture
                              : picture->scaled(cx, cy, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // The mask: half-transparent pixels are left out, the rest drawn opaque.
    QImage masked = scaled.convertToFormat(QImage::Format_ARGB32);
    // The colours are not multiplied by their alpha in this format, so raising the alpha to full
    // keeps them as they are. Alpha 127 drops a pixel, 128 keeps it.
    for (int row = 0; row < masked.height(); ++row) {
        auto* const line = reinterpret_cast<QRgb*>(masked.scanLine(row));
        for (int column = 0; column < masked.width(); ++column)
            line[column] = qAlpha(line[column]) < 128 ? 0 : (line[column] | 0xFF000000u);
    }
    QPainter painter(surface);
    painter.setClipRegion(Visible());
    painter.drawImage(ToDevice(x, y), masked);
    return TRUE;
}

BOOL CDC::TextOut(int x, int y, const char* text, int count)
{
    QImage* surface = Surface();
    if (!surface || !text)
        return FALSE;
    const QString string = ToQString(text, count);
    const QFontMetrics metrics(TextFont());
    const int width = metrics.horizontalAdvance(string);
    const int height = metrics.height();
    int left = x;
    // TA_CENTER contains the bit of TA_RIGHT, so the whole mask is compared; testing for any set
    // bit would take right-aligned text for centred. Text 40 wide at x = 100 starts at 80 when
    // centred and at 60 when right-aligned.
    if ((m_nTextAlign & TA_CENTER) == TA_CENTER)
        left = x - width / 2;
    else if ((m_nTextAlign & TA_CENTER) == TA_RIGHT)
        left = x - width;
    int top = y;
    // TA_BASELINE contains the bit of TA_BOTTOM in the same way. With neither set, y is the top of
    // the text.
    if ((m_nTextAlign & TA_BASELINE) == TA_BASELINE)
        top = y - metrics.ascent();
    else if ((m_nTextAlign & TA_BASELINE) == TA_BOTTOM)
        top = y - height;
    QPainter painter(surface);
    painter.setClipRegion(Visible());
    TranslateToLogical(painter);
    // The background goes in first, as it would otherwise cover the text.
    if (m_nBkMode == OPAQUE)
        painter.fillRect(QRect(left, top, width, height), QColor::fromRgb(ToPixel(m_crBkColor)));
    painter.setFont(TextFont());
    painter.setPen(QColor::fromRgb(ToPixel(m_crTextColor)));
    // Qt places text by its baseline, hence the ascent added to the top.
    painter.drawText(QPoint(left, top + metrics.ascent()), string);
    return TRUE;
}

BOOL CDC::TextOut(int x, int y, const CString& text) { return TextOut(x, y, text.GetString(), text.GetLength()); }

int CDC::DrawText(const char* text, int count, RECT* rect, UINT format)
{
    QImage* surface = Surface();
    if (!surface || !text || !rect)
        return 0;
    int flags = 0;
    if (format & DT_CENTER)
        flags |= Qt::AlignHCenter;
    else if (format & DT_RIGHT)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    // Vertical placement counts for single lines only; text of several lines starts at the top
    // whatever the format says.
    if (format & DT_SINGLELINE) {
        flags |= Qt::TextSingleLine;
        if (format & DT_VCENTER)
            flags |= Qt::AlignVCenter;
        else if (format & DT_BOTTOM)
            flags |= Qt::AlignBottom;
        else
            flags |= Qt::AlignTop;
    } else {
        flags |= Qt::AlignTop;
        if (format & DT_WORDBREAK)
            flags |= Qt::TextWordWrap;
    }
    // Unless told otherwise, an ampersand is not drawn but underlines the character after it.
    if (!(format & DT_NOPREFIX))
        flags |= Qt::TextShowMnemonic;
    // The clip region below does the clipping.
    flags |= Qt::TextDontClip;
    const QRect area = ToQRect(*rect);
    QString string = ToQString(text, count);
    // Text is shortened only when both flags are set. A rectangle with its sides swapped counts as
    // 0 wide.
    if ((format & (DT_SINGLELINE | DT_END_ELLIPSIS)) == (DT_SINGLELINE | DT_END_ELLIPSIS))
        string = QFontMetrics(TextFont()).elidedText(string, Qt::ElideRight, std::max(area.width(), 0));
    QPainter painter(surface);
    painter.setFont(TextFont());
    // Measured after the font is set and before the painter is shifted, with the same flags as the
    // drawing below, so the box matches where the text will stand in logical coordinates.
    const QRect drawn = painter.boundingRect(area, flags, string);
    // Qt's lines stand a little farther apart than the font's height; the
    // height returned counts lines of the font's height, as measured.
    const int lineHeight = painter.boundingRect(area, flags | Qt::TextSingleLine, QStringLiteral("X")).height();
    // Rounds to the nearest whole number of lines: 50 pixels at a line height of 16 give (50 + 8)
    // / 16 = 3. The result at the end is then three times the font's height.
    const int lines = lineHeight > 0 ? std::max(1, (drawn.height() + lineHeight / 2) / lineHeight) : 1;
    QRegion clip = Visible();
    // DT_NOCLIP frees the text from its rectangle, but not from the visible region.
    if (!(format & DT_NOCLIP))
        clip = clip.intersected(ToDevice(area));
    painter.setClipRegion(clip);
    TranslateToLogical(painter);
    if (m_nBkMode == OPAQUE)
        painter.fillRect(drawn, QColor::fromRgb(ToPixel(m_crBkColor)));
    painter.setPen(QColor::fromRgb(ToPixel(m_crTextColor)));
    painter.drawText(area, flags, string);
    return string.isEmpty() ? 0 : lines * QFontMetrics(TextFont()).height();
}

int CDC::DrawText(const CString& text, RECT* rect, UINT format)
{
    return DrawText(text.GetString(), text.GetLength(), rect, format);
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* metrics) const
{
    if (!metrics)
        return FALSE;
    const QFontMetrics font(TextFont());
    *metrics = TEXTMETRIC{};
    metrics->tmAscent = font.ascent();
    metrics->tmDescent = font.descent();
    // The height leaves out the leading, which is reported apart and held at 0 when a font gives a
    // negative one.
    metrics->tmHeight = font.ascent() + font.descent();
    metrics->tmExternalLeading = std::max(0, font.leading());
    metrics->tmAveCharWidth = font.averageCharWidth();
    metrics->tmMaxCharWidth = font.maxWidth();
    return TRUE;
}

CSize CDC::GetTextExtent(const char* text, int count) const
{
    const QFontMetrics metrics(TextFont());
    // Null text is 0 wide but still has the font's height, as empty text does.
    return CSize(text ? metrics.horizontalAdvance(ToQString(text, count)) : 0, metrics.height());
}

CSize CDC::GetTextExtent(const CString& text) const { return GetTextExtent(text.GetString(), text.GetLength()); }

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* pSrcDC, int xSrc, int ySrc, DWORD rop)
{
    // Each context's own window origin applies to its own point; from here on everything is in
    // device pixels.
    if (pSrcDC) {
        xSrc -= pSrcDC->m_windowOrigin.x;
        ySrc -= pSrcDC->m_windowOrigin.y;
    }
    x -= m_windowOrigin.x;
    y -= m_windowOrigin.y;
    QImage* surface = Surface();
    QImage* source = pSrcDC ? pSrcDC->Surface() : nullptr;
    // A size of 0 passes and ends as a success with nothing drawn, while a negative one fails. The
    // sums are made in 64 bits so that the check itself cannot overflow.
    if (!surface || !source || (rop != SRCCOPY && rop != SRCAND && rop != SRCINVERT) || width < 0 || height < 0 ||
        !FitsInt(LONGLONG{x} + width) || !FitsInt(LONGLONG{y} + height) || !FitsInt(LONGLONG{xSrc} + width) ||
        !FitsInt(LONGLONG{ySrc} + height))
        return FALSE;
    const QPoint shift(x - xSrc, y - ySrc);
    // The part asked for is cut to the source first and then carried over by shift, so destination
    // pixels without a source stay as they are. From a source 10 wide, xSrc 8 and width 5 copied
    // to x = 100 leave columns 8 and 9, written to 100 and 101.
    const QRect available = QRect(xSrc, ySrc, width, height).intersected(source->rect());
    const QRegion region = Visible().intersected(available.translated(shift));
    if (region.isEmpty())
        return TRUE;
    m_drawn |= region.boundingRect();
    // Copying within one surface reads from a copy, so that overlapping
    // parts are not read after they were written.
    const QImage snapshot = source == surface ? source->copy(available) : QImage();
    const QImage& from = snapshot.isNull() ? *source : snapshot;
    // The snapshot holds only the available part, so its first pixel is that part's top left
    // corner and has to be taken off each source position.
    const QPoint origin = snapshot.isNull() ? QPoint(0, 0) : available.topLeft();
    // Taken once before the loops, since bits() gives a shared image its own copy of the pixels,
    // which may move them.
    uchar* const base = surface->bits();
    const qsizetype bytesPerLine = surface->bytesPerLine();
    // The region is a set of rectangles, so clipping costs nothing per pixel: each row of each
    // part is one unbroken run.
    for (const QRect& part : region) {
        for (int row = part.top(); row <= part.bottom(); ++row) {
            const QPoint at = QPoint(part.left(), row) - shift - origin;
            uchar* const to = base + row * bytesPerLine + part.left() * 4;
            const uchar* const in = from.constScanLine(at.y()) + at.x() * 4;
            if (rop == SRCCOPY) {
                std::memcpy(to, in, static_cast<size_t>(part.width()) * 4);
                continue;
            }
            auto* const target = reinterpret_cast<QRgb*>(to);
            const auto* const pixels = reinterpret_cast<const QRgb*>(in);
            // Colours combine; every pixel stays opaque.
            for (int i = 0; i < part.width(); ++i)
                target[i] = (rop == SRCAND ? target[i] & pixels[i] : target[i] ^ pixels[i]) | 0xFF000000u;
        }
    }
    return TRUE;
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* pSrcDC, int xSrc, int ySrc, int srcWidth,
                     int srcHeight, DWORD rop)
{
    // This has to come before the origins are taken off, as BitBlt takes them off itself. At equal
    // sizes the call thereby also accepts SRCAND and SRCINVERT and a source rectangle that
    // overhangs.
    if (width == srcWidth && height == srcHeight)
        return BitBlt(x, y, width, height, pSrcDC, xSrc, ySrc, rop);
    if (pSrcDC) {
        xSrc -= pSrcDC->m_windowOrigin.x;
        ySrc -= pSrcDC->m_windowOrigin.y;
    }
    x -= m_windowOrigin.x;
    y -= m_windowOrigin.y;
    QImage* surface = Surface();
    QImage* source = pSrcDC ? pSrcDC->Surface() : nullptr;
    // When really stretching, the source rectangle must lie wholly within the source. Cutting it
    // as BitBlt does would change the scale, and the row and column look-ups below do not check
    // bounds.
    if (!surface || !source || rop != SRCCOPY || width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0 ||
        xSrc < 0 || ySrc < 0 || LONGLONG{xSrc} + srcWidth > source->width() ||
        LONGLONG{ySrc} + srcHeight > source->height() || !FitsInt(LONGLONG{x} + width) ||
        !FitsInt(LONGLONG{y} + height))
        return FALSE;
    const QRegion region = Visible().intersected(QRect(x, y, width, height));
    if (region.isEmpty())
        return TRUE;
    m_drawn |= region.boundingRect();
    // Stretching within one surface reads from a copy.
    const QImage from = source == surface ? source->copy() : *source;
    const bool sameWidth = width == srcWidth;
    const QRect bounds = region.boundingRect();
    // One table serves all parts of the region, as a column's source does not depend on the row.
    const std::vector<int> columns = sameWidth ? std::vector<int>() : SourceColumns(bounds, x, width, xSrc, srcWidth);
    uchar* const base = surface->bits();
    const qsizetype bytesPerLine = surface->bytesPerLine();
    for (const QRect& part : region) {
        // Starts afresh for each part: the row above a part's first row may lie outside the region
        // and hold other pixels.
        int previousRow = -1;
        for (int row = part.top(); row <= part.bottom(); ++row) {
            const int sourceRow = ySrc + SourceOf(row - y, height, srcHeight);
            auto* out = reinterpret_cast<QRgb*>(base + row * bytesPerLine) + part.left();
            // A row stretched over several rows is made once and copied.
            if (sourceRow == previousRow) {
                // The row above was written in this same part from the same source row, so its
                // pixels are the ones needed. Stretching 2 rows to 4 reads rows 0 and 1 once each
                // and copies the other two.
                std::memcpy(out, reinterpret_cast<QRgb*>(base + (row - 1) * bytesPerLine) + part.left(),
                            static_cast<size_t>(part.width()) * 4);
                continue;
            }
            previousRow = sourceRow;
            const auto* in = reinterpret_cast<const QRgb*>(from.constScanLine(sourceRow));
            if (sameWidth) {
                // With equal widths the columns run on without gaps, so a plain copy does;
                // part.left() - x skips what the clip cut off on the left.
                std::memcpy(out, in + xSrc + (part.left() - x), static_cast<size_t>(part.width()) * 4);
                continue;
            }
            // The table begins at bounds.left(), so a part further right starts that much further
            // into it.
            GatherRow(out, part.width(), in, columns.data() + (part.left() - bounds.left()));
        }
    }
    return TRUE;
}

int CDC::StretchDIBits(int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                       int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop)
{
    // The reader exists for this call only, so the header and bits need not outlast it. The other
    // overload does the drawing and also takes off the window origin, which must not happen twice.
    platform::gdi::CDibPixels pixels;
    if (usage != DIB_RGB_COLORS ||
        !pixels.Open(info, platform::gdi::kVouchedSize, bits, platform::gdi::kVouchedSize))
        return 0;
    return StretchDIBits(xDest, yDest, destWidth, destHeight, xSrc, ySrc, srcWidth, srcHeight, pixels, rop);
}

int CDC::StretchDIBits(int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                       int srcHeight, const platform::gdi::CDibPixels& pixels, DWORD rop)
{
    xDest -= m_windowOrigin.x;
    yDest -= m_windowOrigin.y;
    QImage* surface = Surface();
    if (!surface || !pixels.IsOpen() || rop != SRCCOPY)
        return 0;
    // ReadRow gets its rows and columns from these numbers, so the source rectangle has to lie
    // within the picture. Any failure gives 0.
    if (destWidth <= 0 || destHeight <= 0 || srcWidth <= 0 || srcHeight <= 0 || xSrc < 0 || ySrc < 0 ||
        LONGLONG{xSrc} + srcWidth > pixels.Width() || LONGLONG{ySrc} + srcHeight > pixels.Height() ||
        !FitsInt(LONGLONG{xDest} + destWidth) || !FitsInt(LONGLONG{yDest} + destHeight))
        return 0;
    const QRegion region = Visible().intersected(QRect(xDest, yDest, destWidth, destHeight));
    // Nothing visible is still a success, reported with the same count as a full drawing.
    if (region.isEmpty())
        return srcHeight;
    m_drawn |= region.boundingRect();

    const bool sameWidth = destWidth == srcWidth;
    const QRect bounds = region.boundingRect();
    const std::vector<int> columns =
        sameWidth ? std::vector<int>() : SourceColumns(bounds, xDest, destWidth, xSrc, srcWidth);
    // The source rectangle's rows count from the bitmap's first row in
    // memory: its bottom edge when the rows run bottom-up.
    const int topRow = pixels.Layout().topDown ? ySrc : pixels.Height() - ySrc - srcHeight;
    uchar* const base = surface->bits();
    const qsizetype bytesPerLine = surface->bytesPerLine();
    for (const QRect& part : region) {
        // Local copies: the pixels written could otherwise alias the bounds.
        const int left = part.left();
        const int width = part.width();
        int previousRow = -1;
        for (int y = part.top(); y <= part.bottom(); ++y) {
            // For a bottom-up bitmap 100 high with ySrc 10 and srcHeight 20, topRow is 100 - 10 -
            // 20 = 70 and rows 70 to 89 are read; top-down it is 10, for rows 10 to 29.
            const int row = topRow + SourceOf(y - yDest, destHeight, srcHeight);
            QRgb* const out = reinterpret_cast<QRgb*>(base + y * bytesPerLine) + left;
            if (row == previousRow) {
                std::memcpy(out, reinterpret_cast<QRgb*>(base + (y - 1) * bytesPerLine) + left,
                            static_cast<size_t>(width) * 4);
                continue;
            }
            previousRow = row;
            // At equal widths the reader gets a first column and no table. Otherwise it gets the
            // table, whose entries are already full source columns, so the first column is 0.
            if (sameWidth)
                pixels.ReadRow(row, xSrc + (left - xDest), width, nullptr, out);
            else
                pixels.ReadRow(row, 0, width, columns.data() + (left - bounds.left()), out);
        }
    }
    // The count is in source rows, not in rows drawn, and does not shrink with clipping.
    return srcHeight;
}
