#pragma once
// Points and rectangles of doubles, for plane metres and for degrees alike.

#include "platform/core/wintypes.h"

class CArchive;

class CDblPoint {
public:
    CDblPoint() = default;
    CDblPoint(double px, double py) : x(px), y(py) {}

    void Set(double px, double py)
    {
        x = px;
        y = py;
    }

    double x = 0.0;
    double y = 0.0;
};

// An axis-aligned rectangle that holds its smaller coordinates first:
// left <= right and top <= bottom after construction or SetNormalized.
class CDblRect {
public:
    CDblRect() = default;
    CDblRect(CDblPoint first, CDblPoint second) { SetNormalized(first.x, first.y, second.x, second.y); }
    CDblRect(const CDblRect& other) { SetNormalized(other.left, other.top, other.right, other.bottom); }
    CDblRect& operator=(const CDblRect& other) = default;

    void SetNormalized(double x1, double y1, double x2, double y2);
    // The overlap with the other rectangle into out; rectangles that only
    // touch overlap in their common edge or corner. FALSE, with out made
    // (0, 0, 0, 0), when they do not meet.
    BOOL Intersect(CDblRect& out, const CDblRect& other) const;

    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
};

// A rectangle in an archive: left, top, right, bottom as doubles, normalised
// on reading.
CArchive& operator<<(CArchive& ar, const CDblRect& rect);
CArchive& operator>>(CArchive& ar, CDblRect& rect);
