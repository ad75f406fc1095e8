#pragma once
// Measurements on the earth for the measuring tools and the map control's
// distance, angle, length and area operations. Angles are radians, distances
// metres, ellipsoids indices into GetEllipsoid's table. Each function returns
// a status (0 success, negative failure) and writes its results through the
// pointers only on the paths its comment names. Pure functions: safe on any
// thread.

// Distance between two positions along the plane section of the ellipsoid
// through both of them and its centre, and the azimuths (from north through
// east, 0..2*pi) at the first point toward the second and at the second back
// toward the first.
//   0   success, all three written;
//  -1   the points give no section plane (equal or opposite): distance 0.0
//       and both azimuths -1.0;
//  -2   numeric failure (results may be partly written);
//  -10  unknown ellipsoid, nothing written.
int GeodesicDistance(double latitude1, double longitude1, double latitude2, double longitude2, double* distance,
                     double* azimuth1, double* azimuth2, int ellipsoid);

// Cylindrical equal-area plane about the origin (latitude0, longitude0), with
// the origin's parallel as the standard parallel: x east, y north in metres.
// 0 success; -1 with nothing written for an unknown ellipsoid or a latitude
// or longitude out of range.
int ConvertGeodetic(double latitude, double longitude, double* x, double* y, double latitude0, double longitude0,
                    int ellipsoid);

// The position reached from (latitude1, longitude1) after distance metres
// along a great circle with the start azimuth, on the sphere of radius
// 6,370,300 m.
//   0   success, both written;
//  -1   start point at a pole; -2 start latitude or any argument that is
//       not a finite number; nothing written;
//  -10  destination at the north pole, -20 at the south pole: only the
//       latitude written.
int SphereDestinationPoint(double latitude1, double longitude1, double distance, double azimuth, double* latitude,
                           double* longitude);
