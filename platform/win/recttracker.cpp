/*
 * Draws a rectangle's frame on a device context: a line on its edge, a hatched band around it,
 * both or neither, as the style bits say.
 */
#include "recttracker.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/rgn.h"

CRectTracker::CRectTracker(const RECT* rect, UINT style) : m_nStyle(style)
{
    if (rect)
        m_rect = *rect;
}

void CRectTracker::Draw(CDC* pDC) const
{
    if (!pDC)
        return;
    CRect rect = m_rect;
    // Inflating a rectangle whose sides are swapped would shrink it, so the copy is put in order
    // first.
    rect.NormalizeRect();
    if (m_nStyle & (solidLine | dottedLine)) {
        CPen pen(m_nStyle & solidLine ? PS_SOLID : PS_DOT, 1, RGB(0, 0, 0));
        CPen* const oldPen = pDC->SelectObject(&pen);
        CGdiObject* const oldBrush = pDC->SelectStockObject(NULL_BRUSH);
        const int oldMode = pDC->SetROP2(R2_COPYPEN);
        pDC->Rectangle(&rect);
        pDC->SetROP2(oldMode);
        pDC->SelectObject(oldBrush);
        pDC->SelectObject(oldPen);
    }
    if (m_nStyle & hatchedBorder) {
        // The band lies outside the rectangle, so that it covers nothing of
        // what the rectangle frames; the map shows between its lines.
        CRect outer = rect;
        outer.InflateRect(m_nHandleSize, m_nHandleSize);
        CRgn band;
        band.CreateRectRgnIndirect(&outer);
        CBrush hatch;
        hatch.CreateHatchBrush(HS_BDIAGONAL, RGB(0, 0, 0));
        const int oldBkMode = pDC->SetBkMode(TRANSPARENT);
        // FrameRgn paints inward from the region's edge: with a width of 4, a left side at 10
        // gives a band from 6 to 10.
        pDC->FrameRgn(&band, &hatch, m_nHandleSize, m_nHandleSize);
        pDC->SetBkMode(oldBkMode);
    }
}
