/*
 * Draws a scaled miniature of a printed page from values in millimetres. SetValues stores them and
 * asks for a repaint; OnPaint then derives the whole picture from the stored values and the
 * current client size, so no geometry is kept between paints.
 */
#include "printpreviewwnd.h"

#include "platform/gdi/gdiobject.h"
#include "platform/win/sysmetrics.h"
#include "platform/win/windowdc.h"

#include <algorithm>

// The first call repaints even when the values equal the defaults, because m_bValid is still
// false.
void CPrintPreviewWnd::SetValues(const CPrintPreviewValues& values)
{
    if (m_bValid && values == m_values)
        return;
    m_values = values;
    m_bValid = true;
    Invalidate(FALSE);
}

void CPrintPreviewWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (!m_bValid || m_values.nPaperWidth <= 0 || m_values.nPaperHeight <= 0)
        return;
    // The whole picture is drawn in one pass, the background with it, so
    // that nothing flickers between an erase and the drawing.
    CBrush face(GetSysColor(COLOR_BTNFACE));
    dc.FillRect(&client, &face);
    // The smaller ratio keeps the paper's proportions: 210 x 297 mm in a 105 x 200 client gives
    // 0.5, a paper of 105 x 148 pixels, centred with 26 above.
    const double scale = std::min(static_cast<double>(client.Width()) / m_values.nPaperWidth,
                                  static_cast<double>(client.Height()) / m_values.nPaperHeight);
    const auto px = [scale](int millimetres) { return static_cast<int>(millimetres * scale); };
    const int paperWidth = px(m_values.nPaperWidth);
    const int paperHeight = px(m_values.nPaperHeight);
    const CPoint corner((client.Width() - paperWidth) / 2, (client.Height() - paperHeight) / 2);
    const CRect paper(corner.x, corner.y, corner.x + paperWidth, corner.y + paperHeight);

    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    CPen solid(PS_SOLID, 1, highlight);
    CPen dotted(PS_DOT, 1, highlight);
    CPen* oldPen = dc.SelectObject(&solid);
    CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(&paper);

    dc.SelectObject(&dotted);
    const CRect& margins = m_values.margins;
    const int left = paper.left + px(margins.left);
    const int top = paper.top + px(margins.top);
    const int right = paper.right - px(margins.right);
    const int bottom = paper.bottom - px(margins.bottom);
    for (const int x : {left, right}) {
        dc.MoveTo(x, paper.top);
        dc.LineTo(x, paper.bottom);
    }
    for (const int y : {top, bottom}) {
        dc.MoveTo(paper.left, y);
        dc.LineTo(paper.right, y);
    }

    // The map hangs from the left and top margins only, so one too large for the paper shows
    // running over the right or bottom margin.
    const CRect map(left, top, left + px(m_values.nMapWidth), top + px(m_values.nMapHeight));
    CBrush hatch;
    hatch.CreateHatchBrush(HS_DIAGCROSS, GetSysColor(COLOR_WINDOW));
    dc.SelectObject(&solid);
    dc.SelectObject(&hatch);
    // Transparent mode leaves the gaps between the hatch lines unfilled, so the face colour shows
    // through.
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    dc.Rectangle(&map);
    dc.SetBkMode(oldMode);

    CBrush bar(highlight);
    // The bars are a quarter of the map's width but a fixed 3 pixels thick, whatever the scale.
    const int barLength = map.Width() / 4;
    if (m_values.bTitle) {
        const CRect title(map.left, map.top - 4, map.left + barLength, map.top - 1);
        dc.FillRect(&title, &bar);
    }
    if (m_values.bScaleBar) {
        const CRect scale(map.right - barLength, map.bottom + 1, map.right, map.bottom + 4);
        dc.FillRect(&scale, &bar);
    }
    // The pens and brushes are locals destroyed before dc, so the old objects must be selected
    // back first.
    dc.SelectObject(oldPen);
    if (oldBrush)
        dc.SelectObject(oldBrush);
}
