#pragma once
// The bold Shift-JIS font of the text printed with maps (caption, scale
// bar, print title), selected into a context for as long as it lives.
// The user-interface thread only.

#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdiobject.h"

// Characters nHeight high and nWidth wide (0: the font's own width).
inline LOGFONT MapTextFont(int nHeight, int nWidth)
{
    LOGFONT font{};
    font.lfHeight = nHeight;
    font.lfWidth = nWidth;
    font.lfWeight = 600;
    font.lfCharSet = SHIFTJIS_CHARSET;
    font.lfOutPrecision = OUT_TT_PRECIS;
    font.lfClipPrecision = CLIP_LH_ANGLES;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = FF_MODERN | VARIABLE_PITCH;
    return font;
}

// Selects the font for as long as it lives, then puts the previous one back.
class CSelectedFont {
public:
    CSelectedFont(CDC* pDC, const LOGFONT& logFont) : m_pDC(pDC)
    {
        m_font.CreateFontIndirect(&logFont);
        m_pOldFont = m_pDC->SelectObject(&m_font);
    }
    ~CSelectedFont()
    {
        if (m_pOldFont)
            m_pDC->SelectObject(m_pOldFont);
    }
    CSelectedFont(const CSelectedFont&) = delete;
    CSelectedFont& operator=(const CSelectedFont&) = delete;

private:
    CDC* m_pDC;
    CFont m_font;
    CFont* m_pOldFont = nullptr;
};
