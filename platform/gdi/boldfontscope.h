#pragma once
// The context's current font made bold for one measurement or drawing, when
// asked; the old font is selected back when the scope ends.
// User-interface thread only.

#include "dc.h"
#include "font.h"

class CBoldFontScope {
public:
    CBoldFontScope(CDC* pDC, bool bold)
    {
        if (!pDC || !bold)
            return;
        LOGFONT logFont{};
        if (!pDC->GetCurrentFont()->GetLogFont(&logFont))
            return;
        logFont.lfWeight = FW_BOLD;
        if (!m_font.CreateFontIndirect(&logFont))
            return;
        m_pOldFont = pDC->SelectObject(&m_font);
        m_pDC = pDC;
    }
    ~CBoldFontScope()
    {
        if (m_pDC)
            m_pDC->SelectObject(m_pOldFont);
        m_font.DeleteObject();
    }
    CBoldFontScope(const CBoldFontScope&) = delete;
    CBoldFontScope& operator=(const CBoldFontScope&) = delete;

private:
    CDC* m_pDC = nullptr;
    CFont m_font;
    CFont* m_pOldFont = nullptr;
};
