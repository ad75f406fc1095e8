#pragma once
// What is stamped onto every map image: the caption naming the holder of
// the rights in the map data, and the scale bar of printed maps with its
// ratio.
// The user-interface thread only.

#include "platform/core/cstring.h"
#include "platform/core/rect.h"

class CDC;

// The caption texts, taken from the string table of the module that draws
// (the program's and each map control's).
enum : UINT {
    IDS_MAP_CAPTION_LONG = 710,   // stamped on printed and copied map images
    IDS_MAP_CAPTION_SHORT = 711,  // stamped on the handheld's small map images
};

// The caption in the rectangle's bottom right corner, in a font whose
// characters are (160 with bShort, else the rectangle's width / 2) / 50
// pixels wide, at least nMinCharWidth, and narrower where the caption would
// not fit the rectangle's width. With bOffset the rectangle's corner is the
// origin, else the context's (0, 0).
void DrawMapCaption(CDC* pDC, const CRect& rect, BOOL bOffset, int nMinCharWidth, BOOL bShort);

// The length of the scale bar for a ground length in metres: a round
// length no longer than it, and never less than one step (1 m at least);
// bKilometres is set from 1000 m on.
double ScaleBarLength(double dGroundLength, BOOL& bKilometres);

// The ratio text of a bar of dBarMetres drawn dBarMillimetres long on the
// paper: "約 1：" and the denominator rounded to the nearest 100 (50 up),
// in groups of three digits.
CString ScaleRatioText(double dBarMetres, double dBarMillimetres);

// The scale bar just below the rectangle at its right side: a quarter of
// dGroundWidth (the metres across the rectangle) at most dMaxBarWidth
// pixels long, with its length, "0" and the ratio. Nothing is drawn for a
// ground width of 0 or less, and no ratio for a bar under one pixel.
void DrawScaleBar(CDC* pDC, const CRect& rect, double dMaxBarWidth, double dGroundWidth, BOOL bOffset);
