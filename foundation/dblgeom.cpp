#include "dblgeom.h"

#include <algorithm>

void CDblRect::SetNormalized(double x1, double y1, double x2, double y2)
{
    left = std::min(x1, x2);
    top = std::min(y1, y2);
    right = std::max(x1, x2);
    bottom = std::max(y1, y2);
}
