/*
 * Takes the icon-title font's face and overrides height, weight, italic and underline before
 * CSelectedFont selects it.
 */
#include "scaledfont.h"

#include "platform/core/muldiv.h"
#include "platform/win/sysmetrics.h"

namespace {

LOGFONT ScaledLogFont(CDC* pDC, const CScaledFontStyle& style)
{
    LOGFONT logFont{};
    SystemParametersInfo(SPI_GETICONTITLELOGFONT, sizeof logFont, &logFont, 0);
    // A negative height asks for character height without internal leading: 9 points at 96 dpi
    // give -12.
    logFont.lfHeight = MulDiv(style.nPointSize, -pDC->GetDeviceCaps(LOGPIXELSY), 72);
    logFont.lfWidth = 0;
    logFont.lfWeight = style.bBold ? FW_BOLD : FW_DONTCARE;
    logFont.lfItalic = style.nItalic;
    logFont.lfUnderline = style.nUnderline;
    return logFont;
}

} // namespace

CScaledFont::CScaledFont(CDC* pDC, const CScaledFontStyle& style) : m_selected(pDC, ScaledLogFont(pDC, style)) {}
