/*
 * Plain vector arithmetic for small structs passed by value; Normalize3 takes its length from
 * Length3, which in turn uses Dot3.
 */
#include "vector3.h"

#include <cmath>

double Dot3(CVector3 a, CVector3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

double Length3(const CVector3* v)
{
    const double length = std::sqrt(Dot3(*v, *v));
    if (std::isnan(length))
        return -1.0;
    return length > 0.0 ? length : 0.0;
}

void Cross3(CVector3 a, CVector3 b, CVector3* out)
{
    *out = {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

int Normalize3(CVector3* v)
{
    const double length = Length3(v);
    // Length3 never returns NaN, so this test catches its -1.0 and zero alike; (3, 0, 4) passes
    // with 5.
    if (!(length > 0.0))
        return -1;
    v->x /= length;
    v->y /= length;
    v->z /= length;
    return 0;
}

void Sub3(CVector3 a, CVector3 b, CVector3* out)
{
    *out = {a.x - b.x, a.y - b.y, a.z - b.z};
}
