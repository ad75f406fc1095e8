/*
 * Draws a genre's style as small pictures through the device context the caller passes in.
 * DrawGenrePreview paints the background, splits the rectangle into four cells and hands them to
 * the helpers, first darkening a cell whose colour would vanish on white. No state is kept between
 * calls. A helper that selects a pen or brush puts the old one back before its own is destroyed.
 */
#include "wizgenrepreview.h"

#include "foundation/genrestyle.h"
#include "foundation/iconcache.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobject.h"

namespace {

constexpr COLORREF kDarkBackground = RGB(64, 64, 64);
constexpr COLORREF kFrameFill = RGB(192, 192, 192);
constexpr int kInset = 5;

void Fill(CDC* pDC, const CRect& rect, COLORREF color)
{
    CBrush brush(color);
    pDC->FillRect(&rect, &brush);
}

// Must run before the cell's own drawing, as the fill covers the whole cell.
void DarkenIfLight(CDC* pDC, const CRect& cell, COLORREF color)
{
    if (IsLightColor(color))
        Fill(pDC, cell, kDarkBackground);
}

// A box half as wide as the cell and a third as high, centred, on its
// black shadow 2 pixels down and right: the label's frame.
void DrawLabelFrame(CDC* pDC, const CRect& cell, COLORREF textColor)
{
    const CPoint centre = cell.CenterPoint();
    const int halfWidth = cell.Width() / 4;
    const int halfHeight = cell.Height() / 6;
    const CRect box(centre.x - halfWidth, centre.y - halfHeight, centre.x + halfWidth, centre.y + halfHeight);
    CRect shadow = box;
    shadow.OffsetRect(2, 2);
    Fill(pDC, shadow, RGB(0, 0, 0));
    CPen pen(PS_SOLID, 2, textColor);
    CBrush brush(kFrameFill);
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    pDC->Rectangle(&box);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

// The marker that points at a label, 5 pixels in from the cell's left.
void DrawMarker(CDC* pDC, const CRect& cell, COLORREF textColor)
{
    // A cell 70 high gives 20: the triangle is 40 high and its tip lies 20 to the right of its
    // base.
    const int halfHeight = cell.Height() * 2 / 7;
    const int y = cell.CenterPoint().y;
    const int x = cell.left + kInset;
    const POINT corners[3] = {{x, y - halfHeight}, {x + halfHeight, y}, {x, y + halfHeight}};
    CPen pen(PS_SOLID, 1, textColor);
    CBrush brush(textColor);
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    pDC->Polygon(corners, 3);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

void DrawLine(CDC* pDC, const CRect& cell, const CGenreStyle& style)
{
    CPen pen(style.m_nLineStyle, style.m_nLineWidth, style.m_crLine);
    CPen* oldPen = pDC->SelectObject(&pen);
    pDC->MoveTo(cell.left + kInset, cell.bottom - kInset);
    pDC->LineTo(cell.right - kInset, cell.top + kInset);
    pDC->SelectObject(oldPen);
}

void DrawArea(CDC* pDC, const CRect& cell, const CGenreStyle& style)
{
    CBrush brush;
    // Only kGenreAreaFill makes a solid brush; other values are passed on as the hatch style
    // itself.
    if (style.m_nAreaStyle == kGenreAreaFill)
        brush.CreateSolidBrush(style.m_crArea);
    else
        brush.CreateHatchBrush(style.m_nAreaStyle, style.m_crArea);
    CPen pen(style.m_nBorderStyle, style.m_nBorderWidth, style.m_crBorder);
    // In transparent mode the gaps of a hatch show the cell's white or dark grey instead of the
    // context's background colour.
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    CRect area = cell;
    area.DeflateRect(kInset, kInset);
    pDC->Rectangle(&area);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
    pDC->SetBkMode(oldMode);
}

} // namespace

bool IsLightColor(COLORREF color)
{
    // The mean is an integer division: a channel sum of 542 gives 180 and is not light, 543 gives
    // 181 and is.
    return (GetRValue(color) + GetGValue(color) + GetBValue(color)) / 3 > 180;
}

void DrawGenreIcon(CDC* pDC, const CRect& rect, CIconCache* pIcons, int nIconNumber, int nSize)
{
    if (nIconNumber == 0 || !pIcons)
        return;
    const CIconRecord* icon = pIcons->GetBestIcon(static_cast<DWORD>(nIconNumber), nSize, nSize);
    if (!icon || !icon->m_hIcon)
        return;
    const CPoint centre = rect.CenterPoint();
    pDC->DrawIconEx(centre.x - nSize / 2, centre.y - nSize / 2, icon->m_hIcon, nSize, nSize, 0);
}

void DrawGenrePreview(CDC* pDC, const CRect& rect, const CGenreStyle& style, CIconCache* pIcons)
{
    Fill(pDC, rect, RGB(255, 255, 255));
    CRect cells[4];
    // The division drops up to 3 pixels, which stay white at the right: a width of 203 gives cells
    // of 50.
    const int width = rect.Width() / 4;
    for (int i = 0; i < 4; ++i)
        cells[i] = CRect(rect.left + i * width, rect.top, rect.left + (i + 1) * width, rect.bottom);

    // The marker stands in only for mark number 0; a number whose icon cannot be had leaves the
    // cell white.
    if (style.m_nMarkNumber != 0) {
        DrawGenreIcon(pDC, cells[0], pIcons, style.m_nMarkNumber, style.m_nIconSize);
    } else {
        DarkenIfLight(pDC, cells[0], style.m_crText);
        DrawMarker(pDC, cells[0], style.m_crText);
    }
    DarkenIfLight(pDC, cells[1], style.m_crText);
    DrawLabelFrame(pDC, cells[1], style.m_crText);
    DarkenIfLight(pDC, cells[2], style.m_crLine);
    DrawLine(pDC, cells[2], style);
    // The fill colour alone decides here; the border colour is not tested.
    DarkenIfLight(pDC, cells[3], style.m_crArea);
    DrawArea(pDC, cells[3], style);
}
