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
    ar >> left >> top >> right >> bottom;
    rect.SetNormalized(left, top, right, bottom);
    return ar;
}
