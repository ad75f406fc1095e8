#pragma once
// CScaledFont: the font of a text style selected into a device context for
// as long as the object lives: the system's icon-title font at the style's
// point size for the context's resolution, bold or not, italic and
// underlined as the style says. Lives on the stack of a drawing or
// measuring call; one thread at a time. The drawing code hands it the
// device context of its drawing target.

#include "selectedfont.h"

// What a text style tells of its font, in one answer.
struct CScaledFontStyle {
    int nPointSize = 9;
    BOOL bBold = FALSE;
    BYTE nItalic = 0;
    BYTE nUnderline = 0;
};

class CScaledFont {
public:
    CScaledFont(CDC* pDC, const CScaledFontStyle& style);

private:
    CSelectedFont m_selected;
};
