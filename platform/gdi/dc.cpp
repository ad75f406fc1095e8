#include "dc.h"

#include "bitmap.h"
#include "gdiqt.h"
#include "palette.h"
#include "rgn.h"

#include "platform/core/handletable.h"

#include <QImage>
#include <QPainter>

#include <climits>
#include <cstring>
#include <vector>

using platform::gdi::RegionKind;
using platform::gdi::ToPixel;
using platform::gdi::ToQRect;

namespace {

bool IsDrawable(const QImage& image)
{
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
    const bool downward = ((x - y) & 7) == 0;
    const bool upward = ((x + y) & 7) == 7;
    switch (style) {
    case HS_HORIZONTAL: return horizontal;
    case HS_VERTICAL: return vertical;
    case HS_FDIAGONAL: return downward;
    case HS_BDIAGONAL: return upward;
    case HS_CROSS: return horizontal || vertical;
    default: return downward || upward;
    }
}

// The brush as Qt fills it; a hatch is an 8 x 8 texture whose gaps are
// fully transparent in transparent mode, which both the copy and the merge
// mix leave unchanged beneath.
QBrush ToQBrush(const CBrush& brush, int bkMode, COLORREF bkColor)
{
    const QRgb color = ToPixel(brush.GetColor());
    if (brush.GetStyle() == CBrush::solid)
        return QBrush(QColor::fromRgb(color));
    QImage texture(8, 8, QImage::Format_ARGB32_Premultiplied);
    const QRgb gap = bkMode == OPAQUE ? ToPixel(bkColor) : 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            texture.setPixel(x, y, OnHatch(brush.GetHatch(), x, y) ? color : gap);
    return QBrush(texture);
}

QPainter::CompositionMode ToCompositionMode(int drawMode)
{
    return drawMode == R2_MERGEPEN ? QPainter::RasterOp_SourceOrDestination : QPainter::CompositionMode_SourceOver;
}

CHandleTable<CDC>& ContextTable()
{
    static CHandleTable<CDC> table;
    return table;
}

bool FitsInt(LONGLONG value) { return value >= INT_MIN && value <= INT_MAX; }

// Colours of a row of 8-bit pixels, each taken from the source column given
// (or the next one along when no columns are given). Four pixels are read
// before any is written: the writes could otherwise alias the bytes still to
// be read, and every read would wait for the write before it. Table look-ups
// do not vectorise without gather instructions, and GCC's emulation of them
// is slower than plain loads, so it is kept from trying.
#if defined(__GNUC__) && !defined(__clang__)
[[gnu::optimize("no-tree-vectorize")]]
#endif
void LookUpRow(QRgb* out, int count, const BYTE* in, const int* columns, const QRgb* colors)
{
    const auto pixel = [&](int i) { return colors[in[columns ? columns[i] : i]]; };
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const QRgb a = pixel(i), b = pixel(i + 1), c = pixel(i + 2), d = pixel(i + 3);
        out[i] = a;
        out[i + 1] = b;
        out[i + 2] = c;
        out[i + 3] = d;
    }
    for (; i < count; ++i)
        out[i] = pixel(i);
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
    if (image && IsDrawable(*image))
        m_pImage = image;
}

CDC::~CDC() { ContextTable().Remove(m_hDC); }

CDC* CDC::FromHandle(HDC hDC) { return ContextTable().Lookup(hDC); }

BOOL CDC::CreateCompatibleDC(CDC*)
{
    if (Surface())
        return FALSE;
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
    QRegion visible(surface ? surface->rect() : QRect());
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

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    if (!m_bMemory || !bitmap || !bitmap->IsCreated())
        return nullptr;
    return std::exchange(m_pBitmap, bitmap);
}

CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    if (auto* pen = dynamic_cast<CPen*>(object))
        return SelectObject(pen);
    if (auto* brush = dynamic_cast<CBrush*>(object))
        return SelectObject(brush);
    if (auto* bitmap = dynamic_cast<CBitmap*>(object))
        return SelectObject(bitmap);
    return nullptr;
}

CGdiObject* CDC::SelectStockObject(int index)
{
    CGdiObject* stock = GetStockObject(index);
    return stock ? SelectObject(stock) : nullptr;
}

CPalette* CDC::SelectPalette(CPalette* palette, BOOL)
{
    return std::exchange(m_pPalette, palette);
}

int CDC::SetROP2(int drawMode) { return std::exchange(m_nROP2, drawMode); }
int CDC::SetBkMode(int mode) { return std::exchange(m_nBkMode, mode); }
COLORREF CDC::SetBkColor(COLORREF color) { return std::exchange(m_crBkColor, color); }
int CDC::SetStretchBltMode(int mode) { return std::exchange(m_nStretchMode, mode); }

int CDC::GetClipBox(RECT* rect) const
{
    if (!Surface()) {
        if (rect)
            *rect = RECT{0, 0, 0, 0};
        return RGN_ERROR;
    }
    return RegionKind(Visible(), rect);
}

BOOL CDC::RectVisible(const RECT* rect) const
{
    if (!rect)
        return FALSE;
    const QRect area = ToQRect(*rect);
    return !area.isEmpty() && Visible().intersects(area) ? TRUE : FALSE;
}

int CDC::IntersectClipRect(int left, int top, int right, int bottom)
{
    m_clip = Visible().intersected(ToQRect(left, top, right, bottom));
    m_bClip = true;
    return ClipKind();
}

int CDC::IntersectClipRect(const RECT* rect)
{
    return rect ? IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom) : RGN_ERROR;
}

int CDC::ExcludeClipRect(int left, int top, int right, int bottom)
{
    m_clip = Visible().subtracted(ToQRect(left, top, right, bottom));
    m_bClip = true;
    return ClipKind();
}

int CDC::ExcludeClipRect(const RECT* rect)
{
    return rect ? ExcludeClipRect(rect->left, rect->top, rect->right, rect->bottom) : RGN_ERROR;
}

int CDC::SelectClipRgn(CRgn* region)
{
    if (region && !region->IsCreated())
        return RGN_ERROR;
    m_bClip = region != nullptr;
    m_clip = region ? region->GetRegion() : QRegion();
    return ClipKind();
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom)
{
    QImage* surface = Surface();
    if (!surface)
        return FALSE;
    const QRect figure = ToQRect(left, top, right, bottom);
    const QRegion visible = Visible();
    // A wide pen's outline spreads beyond the figure by half its width.
    const int spread = m_pPen->GetStyle() == PS_NULL ? 0 : m_pPen->GetWidth() / 2;
    m_drawn |= visible.intersected(figure.adjusted(-spread, -spread, spread, spread)).boundingRect();
    QPainter painter(surface);
    painter.setClipRegion(visible);
    painter.setCompositionMode(ToCompositionMode(m_nROP2));
    if (m_pBrush->GetStyle() != CBrush::hollow)
        painter.fillRect(figure.adjusted(0, 0, -1, -1), ToQBrush(*m_pBrush, m_nBkMode, m_crBkColor));
    if (m_pPen->GetStyle() != PS_NULL) {
        // An aliased rectangle outline of w x h covers w + 1 by h + 1 pixels.
        painter.setPen(QPen(QColor::fromRgb(ToPixel(m_pPen->GetColor())), m_pPen->GetWidth(), Qt::SolidLine,
                            Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(figure.adjusted(0, 0, -1, -1));
    }
    return TRUE;
}

BOOL CDC::Rectangle(const RECT* rect)
{
    return rect ? Rectangle(rect->left, rect->top, rect->right, rect->bottom) : FALSE;
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* pSrcDC, int xSrc, int ySrc, DWORD rop)
{
    QImage* surface = Surface();
    QImage* source = pSrcDC ? pSrcDC->Surface() : nullptr;
    if (!surface || !source || rop != SRCCOPY || width < 0 || height < 0 || !FitsInt(LONGLONG{x} + width) ||
        !FitsInt(LONGLONG{y} + height) || !FitsInt(LONGLONG{xSrc} + width) || !FitsInt(LONGLONG{ySrc} + height))
        return FALSE;
    const QPoint shift(x - xSrc, y - ySrc);
    const QRect available = QRect(xSrc, ySrc, width, height).intersected(source->rect());
    const QRegion region = Visible().intersected(available.translated(shift));
    if (region.isEmpty())
        return TRUE;
    m_drawn |= region.boundingRect();
    // Copying within one surface reads from a copy, so that overlapping
    // parts are not read after they were written.
    const QImage snapshot = source == surface ? source->copy(available) : QImage();
    const QImage& from = snapshot.isNull() ? *source : snapshot;
    const QPoint origin = snapshot.isNull() ? QPoint(0, 0) : available.topLeft();
    uchar* const base = surface->bits();
    const qsizetype bytesPerLine = surface->bytesPerLine();
    for (const QRect& part : region) {
        for (int row = part.top(); row <= part.bottom(); ++row) {
            const QPoint at = QPoint(part.left(), row) - shift - origin;
            std::memcpy(base + row * bytesPerLine + part.left() * 4,
                        from.constScanLine(at.y()) + at.x() * 4, static_cast<size_t>(part.width()) * 4);
        }
    }
    return TRUE;
}

int CDC::StretchDIBits(int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                       int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop)
{
    QImage* surface = Surface();
    if (!surface || !bits || !info || usage != DIB_RGB_COLORS || rop != SRCCOPY)
        return 0;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    if (header.biBitCount != 8 || header.biCompression != BI_RGB || header.biWidth <= 0 || header.biHeight <= 0)
        return 0;
    if (destWidth <= 0 || destHeight <= 0 || srcWidth <= 0 || srcHeight <= 0 || xSrc < 0 || ySrc < 0 ||
        LONGLONG{xSrc} + srcWidth > header.biWidth || LONGLONG{ySrc} + srcHeight > header.biHeight ||
        !FitsInt(LONGLONG{xDest} + destWidth) || !FitsInt(LONGLONG{yDest} + destHeight))
        return 0;
    const QRegion region = Visible().intersected(QRect(xDest, yDest, destWidth, destHeight));
    if (region.isEmpty())
        return srcHeight;
    m_drawn |= region.boundingRect();

    QRgb colors[256];
    const DWORD used = header.biClrUsed == 0 || header.biClrUsed > 256 ? 256 : header.biClrUsed;
    for (DWORD i = 0; i < 256; ++i) {
        const RGBQUAD& entry = info->bmiColors[i];
        colors[i] = i < used ? ToPixel(RGB(entry.rgbRed, entry.rgbGreen, entry.rgbBlue)) : 0xFF000000u;
    }

    // Each destination pixel takes the source pixel under its centre.
    const auto sourceOf = [](LONGLONG offset, int destSize, int srcSize) {
        return static_cast<int>((2 * offset + 1) * srcSize / (2 * LONGLONG{destSize}));
    };
    const bool sameWidth = destWidth == srcWidth;
    const QRect bounds = region.boundingRect();
    std::vector<int> columns(sameWidth ? 0 : static_cast<size_t>(bounds.width()));
    for (size_t i = 0; i < columns.size(); ++i)
        columns[i] = xSrc + sourceOf(bounds.left() + static_cast<LONGLONG>(i) - xDest, destWidth, srcWidth);

    const size_t stride = (static_cast<size_t>(header.biWidth) + 3) & ~size_t{3};
    const auto* const pixels = static_cast<const BYTE*>(bits);
    uchar* const base = surface->bits();
    const qsizetype bytesPerLine = surface->bytesPerLine();
    for (const QRect& part : region) {
        // Local copies: the pixels written could otherwise alias the bounds.
        const int left = part.left();
        const int width = part.width();
        int previousRow = -1;
        for (int y = part.top(); y <= part.bottom(); ++y) {
            // Bottom-up rows: the source rectangle's top row is its highest.
            const int row = ySrc + srcHeight - 1 - sourceOf(y - yDest, destHeight, srcHeight);
            QRgb* const out = reinterpret_cast<QRgb*>(base + y * bytesPerLine) + left;
            if (row == previousRow) {
                std::memcpy(out, reinterpret_cast<QRgb*>(base + (y - 1) * bytesPerLine) + left,
                            static_cast<size_t>(width) * 4);
                continue;
            }
            previousRow = row;
            const BYTE* const in = pixels + static_cast<size_t>(row) * stride;
            if (sameWidth)
                LookUpRow(out, width, in + xSrc + (left - xDest), nullptr, colors);
            else
                LookUpRow(out, width, in, columns.data() + (left - bounds.left()), colors);
        }
    }
    return srcHeight;
}
