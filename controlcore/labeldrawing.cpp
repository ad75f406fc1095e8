/*
 * Draws the parts of a mark's label on the caller's CDC and works out the rectangles they cover.
 * LabelBox measures the text, and its rectangle is of the kind that DrawLabelBox, DrawLabelText
 * and BoxedLabelArea take. The drawing functions put back the pen, brush or text colour they
 * replaced before returning.
 */
#include "labeldrawing.h"

#include "platform/gdi/boldfontscope.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobject.h"

namespace controlcore {

namespace {

constexpr COLORREF kLeaderColor = RGB(255, 0, 0);
// Shared by DrawLeader and LeaderRect, so a larger dot also widens the area reported as covered.
constexpr int kLeaderDotRadius = 3;
constexpr UINT kTextFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

} // namespace

void DrawLeader(CDC* pDC, POINT from, POINT to)
{
    CPen line(PS_SOLID, 2, kLeaderColor);
    CPen* const oldPen = pDC->SelectObject(&line);
    pDC->MoveTo(from.x, from.y);
    pDC->LineTo(to.x, to.y);
    CPen outline(PS_SOLID, 1, kLeaderColor);
    CBrush fill(kLeaderColor);
    // Replaces the wide line pen by a thin one for the dots. oldPen still holds the context's own
    // pen, and that one is put back before the local pens are destroyed.
    pDC->SelectObject(&outline);
    CBrush* const oldBrush = pDC->SelectObject(&fill);
    for (const POINT end : {from, to})
        pDC->Ellipse(end.x - kLeaderDotRadius, end.y - kLeaderDotRadius, end.x + kLeaderDotRadius,
                     end.y + kLeaderDotRadius);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

CRect LeaderRect(POINT from, POINT to)
{
    CRect rect(from, to);
    // A leader may run up or to the left; without this the inflation would shrink such an inverted
    // rectangle instead of growing it.
    rect.NormalizeRect();
    // Radius 3 plus 1 for the pen: a leader from (10, 20) to (50, 5) covers (6, 1) to (54, 24).
    rect.InflateRect(kLeaderDotRadius + 1, kLeaderDotRadius + 1);
    return rect;
}

void DrawPointer(CDC* pDC, POINT at, bool leftward, COLORREF color)
{
    const int dx = leftward ? -kPointerLength : kPointerLength;
    // For a point at (100, 50) and a label on the right, the corners are (100, 50), (112, 62) and
    // (112, 38); the first is repeated to close the shape.
    const POINT triangle[] = {at, {at.x + dx, at.y + kPointerLength}, {at.x + dx, at.y - kPointerLength}, at};
    CBrush brush(color);
    CGdiObject* const oldPen = pDC->SelectStockObject(NULL_PEN);
    CBrush* const oldBrush = pDC->SelectObject(&brush);
    pDC->Polygon(triangle, 4);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

void DrawLabelBox(CDC* pDC, const CRect& box, int style, bool filled, COLORREF frameColor, bool selected,
                  CPoint shadowOffset)
{
    CGdiObject* const fill = GetStockObject(selected ? DKGRAY_BRUSH : LTGRAY_BRUSH);
    CGdiObject* const oldPen = pDC->SelectStockObject(NULL_PEN);
    CGdiObject* const oldBrush = pDC->SelectObject(fill);
    CPen frame(PS_SOLID, style == 2 ? 3 : 2, frameColor);
    switch (style) {
    case 0:
        if (filled)
            pDC->Rectangle(&box);
        break;
    case 1:
        if (filled) {
            // The shadow is drawn first so that the box then covers all but its offset edge; the
            // fill has to be selected again because the black brush took its place.
            CRect shadow = box;
            shadow.OffsetRect(shadowOffset);
            pDC->SelectStockObject(BLACK_BRUSH);
            pDC->Rectangle(&shadow);
            pDC->SelectObject(fill);
        } else {
            // With a hollow brush the Rectangle below draws the frame alone.
            pDC->SelectStockObject(NULL_BRUSH);
        }
        pDC->SelectObject(&frame);
        pDC->Rectangle(&box);
        break;
    case 2:
        if (filled)
            pDC->Rectangle(&box);
        // Drawn after the background, which would otherwise paint over the upper part of the line.
        pDC->SelectObject(&frame);
        pDC->MoveTo(box.left, box.bottom);
        pDC->LineTo(box.right, box.bottom);
        break;
    default: break;
    }
    // The frame pen is a local, so it must be out of the context before it is destroyed.
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

CRect LabelBox(CDC* pDC, const CString& text, bool bold, POINT anchor, int marginX, int marginY, bool leftward)
{
    CSize extent;
    {
        // Measures under the same bold setting that DrawLabelText draws with, so the box fits the
        // text.
        const CBoldFontScope boldFont(pDC, bold);
        extent = pDC->GetTextExtent(text);
    }
    const LONG width = extent.cx + 2 * marginX;
    // Integer halving can lose a pixel: text 15 high with margins of 2 gives 19 / 2 = 9, a box 18
    // high.
    const LONG halfHeight = (extent.cy + 2 * marginY) / 2;
    if (leftward)
        return CRect(anchor.x - width, anchor.y - halfHeight, anchor.x, anchor.y + halfHeight);
    return CRect(anchor.x, anchor.y - halfHeight, anchor.x + width, anchor.y + halfHeight);
}

void DrawLabelText(CDC* pDC, const CString& text, const CRect& box, bool bold, COLORREF color)
{
    CRect rect = box;
    const CBoldFontScope boldFont(pDC, bold);
    const COLORREF oldColor = pDC->SetTextColor(color);
    pDC->DrawText(text, &rect, kTextFormat);
    pDC->SetTextColor(oldColor);
}

POINT BesideIcon(POINT anchor, int halfIconWidth, bool leftward)
{
    return POINT{leftward ? anchor.x - halfIconWidth : anchor.x + halfIconWidth, anchor.y};
}

CRect BoxedLabelArea(const CRect& text, bool pointer, POINT point, POINT label, CPoint shadowOffset)
{
    CRect area = text;
    if (pointer) {
        // Moving the text's box by point minus label gives the place it would have at the mark
        // itself, where the pointer is drawn.
        CRect atPoint = text;
        atPoint.OffsetRect(point.x - label.x, point.y - label.y);
        area.UnionRect(area, atPoint);
    }
    CRect shadow = text;
    shadow.OffsetRect(shadowOffset);
    area.UnionRect(area, shadow);
    area.InflateRect(1, 1);
    return area;
}

} // namespace controlcore
