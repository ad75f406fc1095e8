#pragma once
// Free functions on points and polylines in a plane, all in doubles. Callers
// use them on plane metres and on degrees alike. A polyline or ring is an
// array of n points; PointInPolygon alone takes parallel x and y arrays.
// Pure functions: safe on any thread.

#include "dblgeom.h"

double Dot2(const CDblPoint& a, const CDblPoint& b);

// 1 when a and b differ by less than the smallest normal double (equal, or
// both within a denormal of each other), else 0.
int IsEqual(double a, double b);

// Solves p1 + t1*d1 = p2 + t2*d2 for the lines through p1 and p2 with the
// (unnormalised) directions d1 and d2. Parallel lines give 1e10 for both.
void IntersectLines(const CDblPoint& d1, const CDblPoint& p1, const CDblPoint& d2, const CDblPoint& p2,
                    double& t1, double& t2);

// As IntersectLines, but lines whose determinant lies within +-1e-10 count
// as parallel: t1 = 1e300, t2 = 2.0 and the result is 1; otherwise 0.
int IntersectLinesChecked(const CDblPoint& d1, const CDblPoint& p1, const CDblPoint& d2, const CDblPoint& p2,
                          double& t1, double& t2);

// 0 outside, 1 inside, 2 on an edge that is not horizontal or wound round
// more than once.
// A point on a horizontal edge is not seen as on the boundary. The page test
// of a map book counts only 1 as containing.
int PointInPolygon(double x, double y, const double* xs, const double* ys, int n);

// Total length of the n - 1 segments; 0.0 for fewer than two points.
double PolylineLength(const CDblPoint* points, int n);

// The point at the given distance along the polyline: 1 and the point when
// the polyline is longer than the distance, else 0 with point unchanged.
int PointAlongPolyline(const CDblPoint* points, int n, double distance, CDblPoint& point);

// 1 when two non-adjacent edges cross inside both, else 0.
int IsSelfIntersecting(const CDblPoint* points, int n);

// 1 for a closed ring of at least four points without crossing edges, with
// its area written (0.0 when below 1e-6); 0 otherwise and area unchanged.
int IsSimplePolygon(const CDblPoint* points, int n, double& area);

// Least distance from (x, y) to the polyline's segments; segment receives the
// index of the first nearest one. 0.0 with segment unchanged for no points.
double PointToPolylineDistance(const CDblPoint* points, int n, double x, double y, int& segment);

// A point inside the closed ring (last point equal to the first) at which a
// label can be placed, whichever corner the ring starts at and whichever way
// it runs: the mean of the corners of a convex ring, otherwise halfway along
// the bisector ray from the second corner to the first edge it meets; where
// that is not inside (a first corner that is no corner, a ring touching
// itself), the middle of the largest span a horizontal line cuts from the
// ring. Fewer than two points write nothing.
void PolygonInnerPoint(const CDblPoint* points, int n, double& x, double& y);
