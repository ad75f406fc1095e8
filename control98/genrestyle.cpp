/*
 * Turns the style's settings into a pen and brush on a device context and takes them off again.
 * Apply makes and selects them and notes what they displace; Restore puts that back and then frees
 * them through ForgetApplied. A second Apply before Restore would overwrite the noted state, so
 * the two calls must alternate on one context.
 */
#include "genrestyle.h"

#include "platform/gdi/dc.h"

namespace control98 {

namespace {

bool IsOpaqueHatch(int fillStyle) { return fillStyle >= fsHorizontal && fillStyle <= fsDiagCross; }
bool IsTransparentHatch(int fillStyle) { return fillStyle >= fsNullHorizontal && fillStyle <= fsNullDiagCross; }

} // namespace

int CGenreStyle::GetHatchIndex() const
{
    // The six hatches in the order of the fill styles, once opaque and once
    // transparent.
    static const int kHatches[] = {HS_HORIZONTAL, HS_VERTICAL, HS_BDIAGONAL, HS_FDIAGONAL, HS_CROSS, HS_DIAGCROSS};
    // The offset within the group is the index: fsCross gives 6 - 2 = 4 and fsNullCross gives 12 -
    // 8 = 4, both HS_CROSS.
    if (IsOpaqueHatch(m_nFillStyle))
        return kHatches[m_nFillStyle - fsHorizontal];
    if (IsTransparentHatch(m_nFillStyle))
        return kHatches[m_nFillStyle - fsNullHorizontal];
    return -1;
}

void CGenreStyle::Apply(CDC* pDC)
{
    m_pPen = std::make_unique<CPen>(m_nPenStyle, m_nPenWidth, m_crPen);
    if (m_nFillStyle == fsSolid) {
        m_pBrush = std::make_unique<CBrush>(m_crFill);
    } else if (GetHatchIndex() >= 0) {
        m_pBrush = std::make_unique<CBrush>();
        m_pBrush->CreateHatchBrush(GetHatchIndex(), m_crHatch);
    }
    // GDI fills a hatch's gaps with the background colour only in OPAQUE mode, so these styles
    // change both; the transparent ones need only the mode.
    if (IsOpaqueHatch(m_nFillStyle)) {
        m_crOldBk = pDC->SetBkColor(m_crFill);
        m_bBkColorChanged = true;
        m_nOldBkMode = pDC->SetBkMode(OPAQUE);
        m_bBkModeChanged = true;
    } else if (IsTransparentHatch(m_nFillStyle)) {
        m_nOldBkMode = pDC->SetBkMode(TRANSPARENT);
        m_bBkModeChanged = true;
    }
    m_pOldPen = pDC->SelectObject(m_pPen.get());
    m_pOldBrush = m_pBrush ? pDC->SelectObject(m_pBrush.get())
                           : pDC->SelectObject(static_cast<CBrush*>(GetStockObject(NULL_BRUSH)));
}

void CGenreStyle::Restore(CDC* pDC)
{
    if (m_pOldBrush)
        pDC->SelectObject(m_pOldBrush);
    if (m_pOldPen)
        pDC->SelectObject(m_pOldPen);
    if (m_bBkModeChanged)
        pDC->SetBkMode(m_nOldBkMode);
    if (m_bBkColorChanged)
        pDC->SetBkColor(m_crOldBk);
    // Comes last because it frees the pen and brush, which must no longer be selected in the
    // context.
    ForgetApplied();
}

void CGenreStyle::ForgetApplied()
{
    m_pBrush.reset();
    m_pPen.reset();
    m_pOldPen = nullptr;
    m_pOldBrush = nullptr;
    m_bBkModeChanged = false;
    m_bBkColorChanged = false;
}

void CGenreStyle::Assign(const CGenreStyle& other)
{
    m_nPenStyle = other.m_nPenStyle;
    m_crPen = other.m_crPen;
    m_nPenWidth = other.m_nPenWidth;
    m_crFill = other.m_crFill;
    m_nFillStyle = other.m_nFillStyle;
    m_crHatch = other.m_crHatch;
    m_bVertexMarks = other.m_bVertexMarks;
    m_crVertexMark = other.m_crVertexMark;
    m_nVertexMarkSize = other.m_nVertexMarkSize;
    // Frees the pen and brush without deselecting them, so Assign belongs outside an Apply and
    // Restore pair.
    ForgetApplied();
}

} // namespace control98
