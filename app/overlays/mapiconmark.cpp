/*
 * Draws marks around an anchor in window pixels: an icon, one image of a strip chosen by
 * direction, a circle, a triangle, or an arrow in a ringed disc. Bounds, region and drawing are
 * each worked out from that anchor and the same sizes, so a change to one needs the others changed
 * too. Icons and their sizes are read through pointers at the moment of use and are not freed
 * here. Labels are temporary balloons, rebuilt from the current map view after the base class has
 * drawn or invalidated the symbol.
 */
#include "mapiconmark.h"

#include "dibfile.h"
#include "mapshape.h"

#include "app/map/kivmap.h"
#include "foundation/arcmsec.h"
#include "foundation/iconcache.h"
#include "platform/win/globalmemory.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/imagelist.h"
#include "platform/gdi/packeddib.h"
#include "platform/gdi/rgn.h"
#include "platform/win/wnd.h"

#include <algorithm>
#include <cmath>

namespace {

// Pixels from the anchor to the label. The ring of the larger symbol reaches 13 plus half its pen
// width of 2, so the label starts just beyond it.
constexpr int kSymbolTextOffset = 16;

// The strip of a BMP file as the display would hold it, read as its
// header says.
BOOL LoadStrip(const CString& path, CBitmap& strip)
{
    BYTE* dib = LoadBmpFile(path);
    if (!dib)
        return FALSE;
    // The loader returns only a pointer, and the handle behind it is needed to learn the block's
    // size and to free it.
    const HGLOBAL handle = GlobalHandle(dib);
    platform::gdi::CDibPixels pixels;
    CDC display;
    const BOOL made = pixels.OpenPacked(dib, GlobalSize(handle)) && display.CreateCompatibleDC(nullptr) &&
                      strip.CreateDIBitmap(&display, pixels);
    // The pixels are read out of this block, so it is released only after the bitmap is made, and
    // also when a step of the chain failed.
    GlobalUnlock(handle);
    GlobalFree(handle);
    return made;
}

// A balloon beside a symbol: at the position of the window point moved
// right, without a pointer.
CMapShape LabelBeside(CKivMap* pMap, CPoint point, int dx, const CString& text)
{
    // A balloon is placed by geographic position, so the shifted pixel goes back through the map.
    // The result fits this view only and cannot be kept across a move or zoom.
    LONG latitude = 0, longitude = 0;
    pMap->GetLatLongPoint(point.x + dx, point.y, &latitude, &longitude);
    return CMapShape(MsecToLatLong(latitude, longitude), text, 0);
}

} // namespace

// The pointers are kept, not the values behind them: both targets must outlive the mark or be
// replaced through SetIconHandle.
CMapIconMark::CMapIconMark(const CLatLong& position, const HICON* pIcon, const SIZE* pIconSize)
    : m_position(position), m_pIcon(pIcon), m_pIconSize(pIconSize)
{
}

CMapIconMark::CMapIconMark(const CLatLong& position, const CString& bitmapPath, int nImageCount)
    : m_position(position), m_bImageList(1), m_pImages(std::make_shared<CImageList>()), m_nImageCount(nImageCount)
{
    // A count of 0 or less still makes a list with room for one image, while m_nImageCount keeps
    // the number as given.
    m_pImages->Create(kImageSize, kImageSize, ILC_MASK, 0, std::max(nImageCount, 1));
    CBitmap strip;
    // White pixels become the transparent part. If the file cannot be read the list stays empty
    // and DrawAt draws nothing.
    if (LoadStrip(bitmapPath, strip))
        m_pImages->Add(&strip, RGB(255, 255, 255));
}

CMapIconMark::~CMapIconMark() = default;

void CMapIconMark::SetDirection(const double& dDirection)
{
    CMapGraphic::SetDirection(dDirection);
    // A strip of no images, or of a count below none (a GPS record may
    // give any number), has no image to turn to.
    if (!m_bImageList || m_nImageCount <= 0 || !std::isfinite(dDirection))
        return;
    // Any number of turns comes back into one turn, so that the index stays
    // inside the strip.
    double a = std::fmod(90.0 - dDirection, 360.0);
    // fmod keeps the sign: direction 180 gives -90, which becomes 270 and, in a strip of 36
    // images, picks image 27. Direction 90 picks image 0.
    if (a < 0.0)
        a += 360.0;
    const int index = static_cast<int>(a / 360.0 * m_nImageCount);
    // A tiny negative angle plus 360 can round to exactly 360, which would give an index one past
    // the last image.
    m_nCurrentImage = std::clamp(index, 0, m_nImageCount - 1);
}

CSize CMapIconMark::IconSize() const
{
    if (m_pIconSize)
        return CSize(m_pIconSize->cx, m_pIconSize->cy);
    return CSize(kImageSize, kImageSize);
}

// A null pointer and a pointer to a null handle both give the default icon, so a handle filled in
// later shows at the next drawing.
HICON CMapIconMark::DrawnIcon() const
{
    if (m_pIcon && *m_pIcon)
        return *m_pIcon;
    return CIconCache::GetDefaultIcon();
}

int CMapIconMark::GetHalfWidth() const
{
    if (m_bImageList || !m_pIcon || !*m_pIcon || !m_pIconSize)
        return kImageSize / 2;
    return m_pIconSize->cx / 2;
}

void CMapIconMark::GetBoundsAt(CRect& rect, CDC*, CPoint anchor, int nMarginX, int nMarginY)
{
    // Margins widen the bounds of a strip image only; an icon keeps its own size whatever margins
    // are passed.
    CSize size = m_bImageList ? CSize(kImageSize + 2 * nMarginX, kImageSize + 2 * nMarginY) : IconSize();
    rect.left = anchor.x - size.cx / 2;
    rect.top = anchor.y - size.cy / 2;
    // Adding the full size keeps odd widths whole: 33 pixels at x 100 run from 84 to 117.
    rect.right = rect.left + size.cx;
    rect.bottom = rect.top + size.cy;
}

void CMapIconMark::GetRegionAt(CDC* pDC, CPoint anchor, CRgn& region)
{
    CRect bounds;
    GetBoundsAt(bounds, pDC, anchor, 1, 1);
    region.CreateRectRgnIndirect(&bounds);
}

void CMapIconMark::DrawAt(CDC* pDC, CPoint anchor)
{
    CRect bounds;
    GetBoundsAt(bounds, pDC, anchor, 0, 0);
    if (m_bImageList) {
        // The list can hold fewer images than the count given to the constructor, for example when
        // the strip is short.
        if (m_nCurrentImage < m_pImages->GetImageCount())
            m_pImages->Draw(pDC, m_nCurrentImage, bounds.TopLeft(), IsHighlighted() ? ILD_SELECTED : ILD_TRANSPARENT);
        return;
    }
    const CSize size = IconSize();
    const HICON icon = DrawnIcon();
    if (!icon)
        return;
    if (IsHighlighted()) {
        // The selected look is an image list style that DrawIconEx does not offer, so the icon
        // passes through a temporary list of its own size.
        CImageList selected;
        selected.Create(size.cx, size.cy, ILC_MASK, 1, 1);
        selected.Add(icon);
        selected.Draw(pDC, 0, bounds.TopLeft(), ILD_SELECTED);
    } else {
        pDC->DrawIconEx(bounds.left, bounds.top, icon, size.cx, size.cy, DI_NORMAL);
    }
}

CMapShape CMapIconMark::Label(CKivMap* pMap) const
{
    CPoint point;
    GetWindowPoint(point, pMap);
    return LabelBeside(pMap, point, GetHalfWidth(), m_strLabel);
}

void CMapIconMark::Draw(CDC* pDC, CKivMap* pMap)
{
    CMapGraphic::Draw(pDC, pMap);
    if (!m_strLabel.IsEmpty())
        Label(pMap).Draw(pDC, pMap);
}

// The balloon's area depends on its text, so a change of label needs this call before it, for the
// old area, and after it, for the new one.
void CMapIconMark::Invalidate(CWnd* pWnd, CKivMap* pMap)
{
    CMapGraphic::Invalidate(pWnd, pMap);
    if (!m_strLabel.IsEmpty())
        Label(pMap).Invalidate(pWnd, pMap);
}

const HICON* CMapIconMark::GetIconHandle() const
{
    return !m_bImageList && m_nImageCount == 1 ? m_pIcon : nullptr;
}

void CMapIconMark::SetIconHandle(const HICON* pIcon, const SIZE* pIconSize)
{
    // Only a mark with a single icon takes a new one, the same condition under which GetIconHandle
    // returns a pointer.
    if (m_bImageList || m_nImageCount != 1)
        return;
    m_pIcon = pIcon;
    m_pIconSize = pIconSize;
}

// Lays out a triangle pointing right and turns it about the centre; as window y grows downward,
// the negated angle makes 0 point right and 90 up. The length comes from b, the width from a, and
// g pushes every side outward. With 6, 12 and 0 at direction 0, the tip lies 6 right of the centre
// and the back corners 6 left, 3 above and below. The fourth point repeats the tip to close the
// outline.
void DirectionTriangle(CPoint centre, int a, int b, int g, double dDirection, POINT points[4])
{
    const int tipX = g + b / 2;
    const int backX = -g - b / 2;
    const int halfWidth = g + a / 2;
    const POINT offsets[4] = {{tipX, 0}, {backX, -halfWidth}, {backX, halfWidth}, {tipX, 0}};
    const double theta = -dDirection * M_PI / 180.0;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    for (int i = 0; i < 4; ++i) {
        const double dx = offsets[i].x;
        const double dy = offsets[i].y;
        // The cast drops the fraction, so a turned corner can lie up to a pixel from its exact
        // place.
        points[i].x = static_cast<LONG>(centre.x + dx * c - dy * s);
        points[i].y = static_cast<LONG>(centre.y + dx * s + dy * c);
    }
}

CRect CMapSymbolMark::GrownBounds(CRect rect, int nMarginX, int nMarginY)
{
    rect.OffsetRect(-nMarginX, -nMarginY);
    rect.InflateRect(2 * nMarginX, 2 * nMarginY);
    return rect;
}

void CMapSymbolMark::GetBoundsAt(CRect& rect, CDC*, CPoint anchor, int nMarginX, int nMarginY)
{
    CRect base(anchor.x - 5, anchor.y - 5, anchor.x + 5, anchor.y + 5);
    if (m_nKind == kTriangle) {
        POINT points[4];
        DirectionTriangle(anchor, 6, 12, 0, m_dDirection, points);
        // Starting from a corner of the triangle, not from the square above, keeps the box tight
        // around the turned shape.
        base.SetRect(points[0].x, points[0].y, points[0].x, points[0].y);
        for (const POINT& p : points) {
            base.left = std::min(base.left, p.x);
            base.top = std::min(base.top, p.y);
            base.right = std::max(base.right, p.x);
            base.bottom = std::max(base.bottom, p.y);
        }
    }
    rect = GrownBounds(base, nMarginX, nMarginY);
}

void CMapSymbolMark::GetRegionAt(CDC* pDC, CPoint anchor, CRgn& region)
{
    if (m_nKind == kCircle) {
        CRect bounds;
        GetBoundsAt(bounds, pDC, anchor, 2, 2);
        region.CreateEllipticRgnIndirect(&bounds);
        return;
    }
    POINT points[4];
    // The 2 makes the region larger than the drawn triangle: tip and back lie 8 pixels from the
    // centre instead of 6, the half width is 5 instead of 3.
    DirectionTriangle(anchor, 6, 12, 2, m_dDirection, points);
    region.CreatePolygonRgn(points, 4, ALTERNATE);
}

void CMapSymbolMark::DrawAt(CDC* pDC, CPoint anchor)
{
    // Without an outline the edge is still drawn, in the fill colour, so the symbol keeps the same
    // size either way.
    CPen pen(PS_SOLID, 1, m_bOutline ? m_crOutline : m_crColor);
    CBrush brush(m_crColor);
    CPen* const pOldPen = pDC->SelectObject(&pen);
    CBrush* const pOldBrush = pDC->SelectObject(&brush);
    if (m_nKind == kTriangle) {
        POINT points[4];
        DirectionTriangle(anchor, 6, 12, 0, m_dDirection, points);
        pDC->Polygon(points, 4);
    } else {
        CRect bounds;
        GetBoundsAt(bounds, pDC, anchor, 0, 0);
        pDC->Ellipse(&bounds);
    }
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
}

// A null colour keeps the former one, so the outline can be switched off and on without losing it.
void CMapSymbolMark::SetOutline(int bOutline, const COLORREF* pColor)
{
    m_bOutline = bOutline;
    if (pColor)
        m_crOutline = *pColor;
}

void CMapSymbolMarkEx::GetBoundsAt(CRect& rect, CDC*, CPoint anchor, int nMarginX, int nMarginY)
{
    // The square of the ring serves for every direction; unlike the triangle's bounds, it does not
    // turn.
    rect = GrownBounds(CRect(anchor.x - 13, anchor.y - 13, anchor.x + 13, anchor.y + 13), nMarginX, nMarginY);
}

void CMapSymbolMarkEx::GetRegionAt(CDC* pDC, CPoint anchor, CRgn& region)
{
    CRect bounds;
    GetBoundsAt(bounds, pDC, anchor, 3, 3);
    region.CreateEllipticRgnIndirect(&bounds);
}

void CMapSymbolMarkEx::DrawAt(CDC* pDC, CPoint anchor)
{
    CPen ring(PS_SOLID, 2, m_crColor);
    CBrush disc(m_crSecond);
    CPen* const pOldPen = pDC->SelectObject(&ring);
    CBrush* const pOldBrush = pDC->SelectObject(&disc);
    pDC->Ellipse(anchor.x - 13, anchor.y - 13, anchor.x + 13, anchor.y + 13);
    CBrush arrow(m_crColor);
    // With no edge pen the arrow is only its fill, its tip 13 pixels from the centre and its back
    // corners 13 behind and 6 to either side.
    pDC->SelectStockObject(NULL_PEN);
    pDC->SelectObject(&arrow);
    POINT points[4];
    DirectionTriangle(anchor, 13, 26, 0, m_dDirection, points);
    pDC->Polygon(points, 4);
    // These are the objects saved before the ring and disc were selected; putting them back frees
    // all three local objects for deletion.
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
}

CMapShape CMapSymbolMarkEx::Label(CKivMap* pMap) const
{
    // The distance to the text is fixed here, as this symbol has one size, where an icon's label
    // uses half the icon's width.
    CPoint point;
    GetWindowPoint(point, pMap);
    return LabelBeside(pMap, point, kSymbolTextOffset, m_strText);
}

void CMapSymbolMarkEx::Draw(CDC* pDC, CKivMap* pMap)
{
    CMapGraphic::Draw(pDC, pMap);
    // Drawn after the symbol, the balloon lies over it where they meet; an empty text makes none.
    if (!m_strText.IsEmpty())
        Label(pMap).Draw(pDC, pMap);
}

void CMapSymbolMarkEx::Invalidate(CWnd* pWnd, CKivMap* pMap)
{
    CMapGraphic::Invalidate(pWnd, pMap);
    if (!m_strText.IsEmpty())
        Label(pMap).Invalidate(pWnd, pMap);
}
