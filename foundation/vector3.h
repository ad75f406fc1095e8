#pragma once
// Three-component vectors of doubles for the geodesic computations.

struct CVector3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

double Dot3(CVector3 a, CVector3 b);

// |v|; -1.0 when the length is not a number.
double Length3(const CVector3* v);

void Cross3(CVector3 a, CVector3 b, CVector3* out);

// 0 after dividing v by its length; -1 with v untouched when the length is
// not greater than 0 (a zero vector or one that is not a number).
int Normalize3(CVector3* v);

void Sub3(CVector3 a, CVector3 b, CVector3* out);
