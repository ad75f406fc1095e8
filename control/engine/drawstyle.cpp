/*
 * Turns the line, fill and hatch settings into a pen and brush for one drawing. Begin makes the
 * tools, selects them and keeps what they displaced in the members; End puts that back and frees
 * them. It must be given the same context, since the old tools and background belong to it.
 */
#include "drawstyle.h"

#include "platform/gdi/dc.h"

namespace vstrnct2 {

namespace {
constexpr int kSolid = 0;
constexpr int kFirstHatch = 2;
constexpr int kFirstClearHatch = 8;
constexpr int kLastHatch = 13;
constexpr int kHatches[] = {HS_HORIZONTAL, HS_VERTICAL, HS_BDIAGONAL, HS_FDIAGONAL, HS_CROSS, HS_DIAGCROSS};
} // namespace

int HatchOfFillStyle(int fillStyle)
{
    if (fillStyle < kFirstHatch || fillStyle > kLastHatch)
        return -1;
    // Both ranges wrap onto the same six hatches: style 4 gives index 2 and style 10 gives 8 % 6 =
    // 2, both HS_BDIAGONAL.
    return kHatches[(fillStyle - kFirstHatch) % 6];
}

void CDrawStyle::Assign(const CDrawStyle& other)
{
    m_nLineColor = other.m_nLineColor;
    m_nLineWidth = other.m_nLineWidth;
    m_nFillColor = other.m_nFillColor;
    m_nFillStyle = other.m_nFillStyle;
    m_nHatchColor = other.m_nHatchColor;
    m_markStyle = other.m_markStyle;
    m_nPenStyle = other.m_nPenStyle;
}

void CDrawStyle::Begin(CDC* pDC)
{
    if (!pDC)
        return;
    m_pPen = std::make_unique<CPen>(m_nPenStyle, m_nLineWidth, static_cast<COLORREF>(m_nLineColor));
    const int hatch = HatchOfFillStyle(m_nFillStyle);
    if (m_nFillStyle == kSolid) {
        m_pBrush = std::make_unique<CBrush>(static_cast<COLORREF>(m_nFillColor));
    } else if (hatch >= 0) {
        m_pBrush = std::make_unique<CBrush>();
        m_pBrush->CreateHatchBrush(hatch, static_cast<COLORREF>(m_nHatchColor));
    }
    if (hatch >= 0 && m_nFillStyle < kFirstClearHatch) {
        m_crOldBkColor = pDC->SetBkColor(static_cast<COLORREF>(m_nFillColor));
        m_bBkColorSet = true;
    }
    if (hatch >= 0) {
        m_nOldBkMode = pDC->SetBkMode(m_nFillStyle < kFirstClearHatch ? OPAQUE : TRANSPARENT);
        m_bBkModeSet = true;
    }
    m_pOldPen = pDC->SelectObject(m_pPen.get());
    // Without a brush the stock null brush is selected, so the interior stays unpainted.
    m_pOldBrush = m_pBrush ? pDC->SelectObject(m_pBrush.get()) : pDC->SelectStockObject(NULL_BRUSH);
}

void CDrawStyle::End(CDC* pDC)
{
    if (!pDC || !m_pPen)
        return;
    // The old tools go back first, because GDI tools must not be deleted while a context has them
    // selected.
    pDC->SelectObject(m_pOldBrush);
    pDC->SelectObject(m_pOldPen);
    m_pBrush.reset();
    if (m_bBkModeSet)
        pDC->SetBkMode(m_nOldBkMode);
    if (m_bBkColorSet)
        pDC->SetBkColor(m_crOldBkColor);
    m_bBkModeSet = m_bBkColorSet = false;
    m_pPen.reset();
}

} // namespace vstrnct2
