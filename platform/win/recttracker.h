#pragma once
// The frame drawn around a selected object: a rectangle in device pixels
// and the style of its outline. Only drawing is built; nothing tracks the
// mouse yet.
// User-interface thread only.

#include "platform/core/rect.h"

class CDC;

class CRectTracker {
public:
    enum StyleFlags {
        solidLine = 1,      // a black line on the rectangle
        dottedLine = 2,     // a dotted black line on the rectangle
        hatchedBorder = 4,  // a hatched band around the outside
    };

    CRectTracker() = default;
    CRectTracker(const RECT* rect, UINT style);

    // Draws the outline and the band; the context's pen, brush, mix and
    // background mode are as they were afterwards.
    void Draw(CDC* pDC) const;

    CRect m_rect;
    UINT m_nStyle = 0;
    int m_nHandleSize = 4;  // the width of the hatched band
};
