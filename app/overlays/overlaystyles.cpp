/*
 * Holds the looks of overlay objects and paints areas with them. Changes to a text style's font,
 * frame or marker pass through Changed, which calls NotifyListener at once or, while a batch is
 * open, leaves that call to whoever ends the batch. Areas go through DrawArea, which lays the
 * halftone wash first and then the outline and hatch, each by way of DrawShape, so both follow the
 * same geometry.
 */
#include "overlaystyles.h"

#include "platform/core/muldiv.h"
#include "platform/gdi/clippedfigures.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdiobject.h"

#include <cstdlib>

CTextStyle::CTextStyle()
{
    // The size of the display's current font, in points.
    CDC display;
    LOGFONT logFont{};
    display.GetCurrentFont()->GetLogFont(&logFont);
    // A negative lfHeight is a character height in pixels: -16 at 96 pixels an inch gives 16 * 72
    // / 96 = 12 points. A positive one, a cell height, would come out negative, hence the abs.
    m_nPointSize = std::abs(MulDiv(-logFont.lfHeight, 72, display.GetDeviceCaps(LOGPIXELSY)));
}

IOverlayUnknown* CTextStyle::Query(int id) { return id == kOverlayMainId || id == kId ? this : nullptr; }

// Without the kDeleteFree bit nothing happens. With it the object must have come from new, as
// Clone's result does; the styles inside a COverlayStyleSet are plain members and must not get it.
void CTextStyle::Delete(int flags)
{
    if (flags & kDeleteFree)
        delete this;
}

void CTextStyle::CopyFrom(const CTextStyle& other) { *this = other; }

CTextStyle* CTextStyle::Clone() const
{
    auto* copy = new CTextStyle(*this);
    copy->m_pListener = nullptr;
    // A copy taken in the middle of a batch would otherwise hold back its changes once it gets a
    // listener of its own.
    copy->m_bBatch = false;
    return copy;
}

void CTextStyle::SetFont(int pointSize, bool bold, bool italic, bool underline)
{
    m_nPointSize = pointSize;
    m_bBold = bold;
    m_bItalic = italic;
    m_bUnderline = underline;
    Changed();
}

// Null pointers are skipped, so a caller can ask for just the parts it needs; GetFrame and
// GetMarker work the same way.
void CTextStyle::GetFont(int* pointSize, bool* bold, bool* italic, bool* underline) const
{
    if (pointSize)
        *pointSize = m_nPointSize;
    if (bold)
        *bold = m_bBold;
    if (italic)
        *italic = m_bItalic;
    if (underline)
        *underline = m_bUnderline;
}

int CTextStyle::GetFrame(bool* border, COLORREF* borderColor, bool* shadow, COLORREF* shadowColor) const
{
    if (border)
        *border = m_bBorder;
    if (borderColor)
        *borderColor = m_crBorder;
    if (shadow)
        *shadow = m_bShadow;
    if (shadowColor)
        *shadowColor = m_crShadow;
    return m_nFrame;
}

void CTextStyle::SetFrame(int kind, bool border, COLORREF borderColor, bool shadow, COLORREF shadowColor)
{
    m_nFrame = kind;
    m_bBorder = border;
    m_crBorder = borderColor;
    m_bShadow = shadow;
    m_crShadow = shadowColor;
    Changed();
}

bool CTextStyle::GetMarker(COLORREF* color) const
{
    if (color)
        *color = m_crMarker;
    return m_bMarker;
}

void CTextStyle::SetMarker(bool marker, COLORREF color)
{
    m_bMarker = marker;
    m_crMarker = color;
    Changed();
}

// Setters call this after storing all their fields, so the listener finds the new values.
void CTextStyle::Changed()
{
    if (!m_bBatch)
        NotifyListener();
}

void CTextStyle::NotifyListener()
{
    if (m_pListener) {
        CDC display;
        CDrawContext context(&display);
        CScaledFont font(&display, FontStyle());
        m_pListener->StyleChanged(&context);
    }
    // Cleared last, and without a listener too: setters that a listener calls during the closing
    // of a batch don't notify it again.
    m_bBatch = false;
}

CScaledFontStyle CTextStyle::FontStyle() const
{
    return {m_nPointSize, m_bBold ? TRUE : FALSE, static_cast<BYTE>(m_bItalic), static_cast<BYTE>(m_bUnderline)};
}

IOverlayUnknown* CLineStyle::Query(int id) { return id == kOverlayMainId || id == kId ? this : nullptr; }

void CLineStyle::Delete(int flags)
{
    if (flags & kDeleteFree)
        delete this;
}

namespace {

// A polygon takes all the points. The other shapes use the first two as opposite corners and draw
// nothing when there are fewer.
void DrawShape(CDC* pDC, CLineStyle::Shape shape, const std::vector<POINT>& points)
{
    if (shape == CLineStyle::polygon) {
        clippedfigures::Polygon(*pDC, points.data(), static_cast<int>(points.size()));
        return;
    }
    if (points.size() < 2)
        return;
    const CRect box(points[0].x, points[0].y, points[1].x, points[1].y);
    if (shape == CLineStyle::ellipse)
        clippedfigures::Ellipse(*pDC, box);
    else
        clippedfigures::Rectangle(*pDC, box);
}

}  // namespace

void HalftoneWash(CDC* pDC, CLineStyle::Shape shape, const std::vector<POINT>& points, COLORREF color,
                  const POINT& origin)
{
    CBrush halftone;
    halftone.CreateHalftoneBrush();
    // Without the null pen the raster operations below would also apply to an outline.
    CGdiObject* oldPen = pDC->SelectStockObject(NULL_PEN);
    CBrush* oldBrush = pDC->SelectObject(&halftone);
    const CPoint oldOrigin = pDC->SetBrushOrg(origin.x % 8, origin.y % 8);
    const COLORREF oldText = pDC->SetTextColor(RGB(255, 255, 255));
    const COLORREF oldBack = pDC->SetBkColor(RGB(0, 0, 0));
    // The first pass ORs: pattern pixels in the text colour turn white, those in the black
    // background stay as they are. The second ANDs: the white pixels become the colour, and ANDing
    // with white again leaves the others alone.
    const int oldMix = pDC->SetROP2(R2_MERGEPEN);
    DrawShape(pDC, shape, points);
    pDC->SetTextColor(color);
    pDC->SetBkColor(RGB(255, 255, 255));
    pDC->SetROP2(R2_MASKPEN);
    DrawShape(pDC, shape, points);
    pDC->SetROP2(oldMix);
    pDC->SetBkColor(oldBack);
    pDC->SetTextColor(oldText);
    pDC->SetBrushOrg(oldOrigin.x, oldOrigin.y);
    // The brush has to leave the context before it is destroyed at the end of the function.
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

void CLineStyle::DrawArea(CDC* pDC, Shape shape, const std::vector<POINT>& points, bool highlighted) const
{
    if (points.empty())
        return;
    // The wash comes first so that the outline and hatch lines stay on top of it.
    if (m_nFillMode == kFillHalftone)
        HalftoneWash(pDC, shape, points, m_crFill, points.front());
    CPen pen(highlighted ? PS_SOLID : m_nPenStyle, m_nWidth, highlighted ? kOverlayRed : m_crLine);
    CPen* oldPen = pDC->SelectObject(&pen);
    // GDI paints the gaps of hatch brushes and broken pens in the background colour, so an opaque
    // style shows its fill colour there.
    const int oldMode = pDC->SetBkMode(m_nFillMode == kFillOpaque ? OPAQUE : TRANSPARENT);
    const COLORREF oldBack = m_nFillMode == kFillOpaque ? pDC->SetBkColor(m_crFill) : pDC->GetBkColor();
    CBrush hatch;
    CGdiObject* oldBrush = nullptr;
    // kNoHatch (10) lies outside the range of hatch styles and selects the null brush. With a
    // value in neither case, such as 7, the caller's own brush stays selected and oldBrush stays
    // null.
    if (m_nHatchStyle >= HS_HORIZONTAL && m_nHatchStyle <= HS_DIAGCROSS) {
        hatch.CreateHatchBrush(m_nHatchStyle, m_crHatch);
        oldBrush = pDC->SelectObject(&hatch);
    } else if (m_nHatchStyle == kNoHatch) {
        oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    }
    DrawShape(pDC, shape, points);
    if (oldBrush)
        pDC->SelectObject(oldBrush);
    pDC->SetBkColor(oldBack);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldPen);
}

IOverlayUnknown* COverlayStyleSet::Query(int id) { return id == kOverlayMainId || id == kId ? this : nullptr; }

void COverlayStyleSet::Delete(int flags)
{
    if (flags & kDeleteFree)
        delete this;
}
