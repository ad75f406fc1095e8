#pragma once
// The fixed table of reference ellipsoids the measurements and the Mercator
// projection work on.

struct CEllipsoid {
    double a = 0.0;   // semi-major axis, metres
    double b = 0.0;   // semi-minor axis, metres
    double e2 = 0.0;  // first eccentricity squared
};

// Index 0 sphere of radius 6,370,300 m, 1 Bessel 1841, 2 Clarke 1880,
// 3 Hayford 1924, 4 GRS80. Fills the record and returns 0, or returns -2 and
// leaves the record as it was for any other index.
int GetEllipsoid(int index, CEllipsoid* record);
