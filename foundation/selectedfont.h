#pragma once
// A font made from a LOGFONT and selected into a device context for as long
// as the object lives; the font in use before is selected back at its end.
// A font that cannot be made leaves the context's font as it was. Lives on
// the stack of a drawing or measuring call; one thread at a time.

#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdiobject.h"

class CSelectedFont {
public:
    CSelectedFont(CDC* pDC, const LOGFONT& logFont) : m_pDC(pDC)
    {
        if (m_font.CreateFontIndirect(&logFont))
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
