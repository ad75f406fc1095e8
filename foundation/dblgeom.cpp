/*
 * Orders rectangle corners, intersects rectangles and streams them as four doubles, whose order
 * the two archive operators must share.
 */
#include "dblgeom.h"

#include "platform/core/archive.h"

#include <algorithm>

void CDblRect::SetNormalized(double x1, double y1, double x2, double y2)
{
    left = std::min(x1, x2);
    top = std::min(y1, y2);
    right = std::max(x1, x2);
    bottom = std::max(y1, y2);
}

BOOL CDblRect::Intersect(CDblRect& out, const CDblRect& other) const
{
    // The overlap is worked out in locals first, so out may be one of the two operands.
    const double overlapLeft = std::max(left, other.left);
    const double overlapTop = std::max(top, other.top);
    const double overlapRight = std::min(right, other.right);
    const double overlapBottom = std::min(bottom, other.bottom);
    // Touching edges count as overlap: x ranges 0 to 5 and 5 to 9 give left and right both 5.
    if (overlapLeft <= overlapRight && overlapTop <= overlapBottom) {
        out.left = overlapLeft;
        out.top = overlapTop;
        out.right = overlapRight;
        out.bottom = overlapBottom;
        return TRUE;
    }
    out = CDblRect();
    return FALSE;
}

CArchive& operator<<(CArchive& ar, const CDblRect& rect)
{
    return ar << rect.left << rect.top << rect.right << rect.bottom;
}

CArchive& operator>>(CArchive& ar, CDblRect& rect)
{
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    // Reading goes through locals, so stored sides in swapped order come out normalized.
    ar >> left >> top >> right >> bottom;
    rect.SetNormalized(left, top, right, bottom);
    return ar;
}
