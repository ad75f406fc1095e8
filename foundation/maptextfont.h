#pragma once
// The bold Shift-JIS font of the text printed with maps (caption, scale
// bar, print title), for a CSelectedFont to select while they are drawn.

#include "selectedfont.h"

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
