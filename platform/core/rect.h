/*
 * Provides points, sizes and rectangles as plain structs, with classes derived from them that add
 * operations but no data. The operators keep positions and distances apart: a point plus a size is
 * a point, and the difference of two points is a size. The rectangle methods rest on the excluded
 * right and bottom edges, so width is simply right minus left. Edges given in the wrong order stay
 * so until NormalizeRect is called, and count as empty until then.
 */
#pragma once
// The framework's integer geometry in window pixels. A rectangle includes
// its left and top edges and excludes its right and bottom edges.

#include "wintypes.h"

#include <algorithm>

struct POINT {
    LONG x;
    LONG y;
};

struct SIZE {
    LONG cx;
    LONG cy;
};

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

class CSize : public SIZE {
public:
    CSize() : SIZE{0, 0} {}
    CSize(LONG x, LONG y) : SIZE{x, y} {}
    CSize(const SIZE& size) : SIZE(size) {}

    friend bool operator==(const CSize& a, const CSize& b) { return a.cx == b.cx && a.cy == b.cy; }
    CSize operator+(const SIZE& other) const { return {cx + other.cx, cy + other.cy}; }
    CSize operator-(const SIZE& other) const { return {cx - other.cx, cy - other.cy}; }
    CSize operator-() const { return {-cx, -cy}; }
};

class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(LONG x, LONG y) : POINT{x, y} {}
    CPoint(const POINT& point) : POINT(point) {}

    void Offset(LONG dx, LONG dy) { x += dx; y += dy; }
    void Offset(const SIZE& size) { Offset(size.cx, size.cy); }
    friend bool operator==(const CPoint& a, const CPoint& b) { return a.x == b.x && a.y == b.y; }
    CPoint& operator+=(const SIZE& size) { Offset(size); return *this; }
    CPoint& operator-=(const SIZE& size) { Offset(-size.cx, -size.cy); return *this; }
    CPoint operator+(const SIZE& size) const { return {x + size.cx, y + size.cy}; }
    CPoint operator-(const SIZE& size) const { return {x - size.cx, y - size.cy}; }
    // For example, (10,7) minus (4,2) gives the size (6,5).
    CSize operator-(const POINT& other) const { return {x - other.x, y - other.y}; }
    CPoint operator-() const { return {-x, -y}; }
};

class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(LONG l, LONG t, LONG r, LONG b) : RECT{l, t, r, b} {}
    CRect(const RECT& rect) : RECT(rect) {}
    // A size of 10 by 5 at (2,3) gives the edges (2,3,12,8).
    CRect(POINT topLeft, SIZE size) : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}
    CRect(POINT topLeft, POINT bottomRight) : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    // Negative when the edges are swapped, as is Height.
    LONG Width() const { return right - left; }
    LONG Height() const { return bottom - top; }
    CSize Size() const { return {Width(), Height()}; }
    CPoint TopLeft() const { return {left, top}; }
    CPoint BottomRight() const { return {right, bottom}; }
    // Division truncates toward zero: edges 0 and 5 give 2, edges -5 and 0 give -2. The sum of the
    // two edges must fit in a LONG.
    CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }

    bool IsRectEmpty() const { return right <= left || bottom <= top; }
    // Stricter than IsRectEmpty: (5,5,5,5) is empty but not null.
    bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // Rectangles that share an edge never both contain a point: x = 10 lies outside 0..10 and
    // inside 10..20.
    bool PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    bool EqualRect(const RECT& r) const { return left == r.left && top == r.top && right == r.right && bottom == r.bottom; }
    friend bool operator==(const CRect& a, const CRect& b) { return a.EqualRect(b); }

    void SetRect(LONG l, LONG t, LONG r, LONG b) { left = l; top = t; right = r; bottom = b; }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void OffsetRect(LONG dx, LONG dy) { left += dx; right += dx; top += dy; bottom += dy; }
    void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
    void OffsetRect(SIZE s) { OffsetRect(s.cx, s.cy); }
    // Both opposite edges move, so the width grows by twice dx: (10,10,20,20) inflated by (2,1)
    // becomes (8,9,22,21). Negative values shrink it, and can make the edges cross.
    void InflateRect(LONG dx, LONG dy) { left -= dx; right += dx; top -= dy; bottom += dy; }
    void DeflateRect(LONG dx, LONG dy) { InflateRect(-dx, -dy); }
    void NormalizeRect()
    {
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
    }

    // Both return whether the result is not empty; an empty result is (0,0,0,0).
    bool IntersectRect(const RECT& a, const RECT& b)
    {
        // The arguments are computed before SetRect stores them, so a or b may be this same
        // rectangle. Ranges 0..10 and 10..20 that merely touch give left = right = 10, which is
        // empty.
        SetRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom));
        if (IsRectEmpty()) {
            SetRectEmpty();
            return false;
        }
        return true;
    }
    bool UnionRect(const RECT& a, const RECT& b)
    {
        // The copies give access to IsRectEmpty. An empty rectangle is left out of the union;
        // otherwise (0,0,0,0) would stretch the result to the origin.
        const CRect ra(a), rb(b);
        if (ra.IsRectEmpty())
            *this = rb;
        else if (rb.IsRectEmpty())
            *this = ra;
        else
            SetRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                    std::max(a.bottom, b.bottom));
        // True only when both inputs were empty; the copied edges may still be non-zero, as in
        // (5,5,5,5), and are cleared.
        if (IsRectEmpty()) {
            SetRectEmpty();
            return false;
        }
        return true;
    }
};
