#include "scaledfont.h"

#include "platform/core/muldiv.h"
#include "platform/gdi/dc.h"
#include "platform/win/sysmetrics.h"

CScaledFont::CScaledFont(CDC* pDC, const CScaledFontStyle& style) : m_pDC(pDC)
{
    LOGFONT logFont{};
    SystemParametersInfo(SPI_GETICONTITLELOGFONT, sizeof logFont, &logFont, 0);
    logFont.lfHeight = MulDiv(style.nPointSize, -pDC->GetDeviceCaps(LOGPIXELSY), 72);
    logFont.lfWidth = 0;
    logFont.lfWeight = style.bBold ? FW_BOLD : FW_DONTCARE;
    logFont.lfItalic = style.nItalic;
    logFont.lfUnderline = style.nUnderline;
    if (m_font.CreateFontIndirect(&logFont))
        m_pOldFont = m_pDC->SelectObject(&m_font);
}

CScaledFont::~CScaledFont()
{
    if (m_pOldFont)
        m_pDC->SelectObject(m_pOldFont);
    m_font.DeleteObject();
}
