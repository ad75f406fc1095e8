#pragma once
// The pictures by which the map-server wizard's genre dialogs show a
// genre's style: its point icon, and the four-cell sample of a point, its
// label frame, a line and an area. They draw in the device context's
// client coordinates. User-interface thread only.

#include "platform/core/rect.h"

class CDC;
class CIconCache;
struct CGenreStyle;

// A colour too light to be seen on white: its grey level is above 180.
bool IsLightColor(COLORREF color);

// The icon of the number at nSize x nSize pixels (the small form at 16),
// centred in rect; nothing for number 0 or an icon the store lacks.
void DrawGenreIcon(CDC* pDC, const CRect& rect, CIconCache* pIcons, int nIconNumber, int nSize);

// On white, left to right in quarters of rect: the point (its icon, else
// the triangular marker), the label frame in the text colour, a diagonal
// line with the line's pen and a rectangle with the area's fill or hatch
// and the outline's pen. A cell whose colour is too light gets a dark
// grey background first.
void DrawGenrePreview(CDC* pDC, const CRect& rect, const CGenreStyle& style, CIconCache* pIcons);
