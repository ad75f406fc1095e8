#pragma once
// The pieces both map controls draw a mark's label with, in window pixels:
// the leader from a mark's point to its displaced label, the pointer
// triangle from the point to a label beside it, the label's text and its
// box, and what they cover.
// Any thread that owns the CDC.

#include "platform/core/cstring.h"
#include "platform/core/rect.h"
#include "platform/gdi/gditypes.h"

class CDC;

namespace controlcore {

// How far a label beside its point stands off for the pointer.
constexpr int kPointerLength = 12;

// A red line of width 2 with a dot at each end.
void DrawLeader(CDC* pDC, POINT from, POINT to);
// What a leader covers, with its dots and its width, so that nothing of it
// stays behind when it goes.
CRect LeaderRect(POINT from, POINT to);

// The triangle from the point to a label on its left (leftward) or right.
void DrawPointer(CDC* pDC, POINT at, bool leftward, COLORREF color);

// The label's box: style 0 the background only, 1 a frame with a black
// shadow (offset by shadowOffset) behind a filled box, 2 an underline;
// others nothing. Unfilled boxes leave the background as it is. The
// background is dark grey while selected, else light grey.
void DrawLabelBox(CDC* pDC, const CRect& box, int style, bool filled, COLORREF frameColor, bool selected,
                  CPoint shadowOffset);

// The text's rectangle in the context's font (bold when asked) with the
// margins about it, beside the anchor: its right edge at the anchor when
// leftward, else its left edge; centred on the anchor's height.
CRect LabelBox(CDC* pDC, const CString& text, bool bold, POINT anchor, int marginX, int marginY, bool leftward);
// The text centred in the box on one line, in the colour.
void DrawLabelText(CDC* pDC, const CString& text, const CRect& box, bool bold, COLORREF color);
// The anchor moved half an icon's width aside, so that the label stands
// beside the icon at the point.
POINT BesideIcon(POINT anchor, int halfIconWidth, bool leftward);

// What a boxed label covers with its shadow (offset by shadowOffset): the
// text's box, with its copy moved from the label point to the mark's point
// where the pointer stands, grown by a pixel all round.
CRect BoxedLabelArea(const CRect& text, bool pointer, POINT point, POINT label, CPoint shadowOffset);

} // namespace controlcore
