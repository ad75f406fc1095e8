#pragma once
// The projection of a layer block: geographic positions (degrees) to plane
// metres on the block's map sheet and back. Gauss-Krueger (transverse
// Mercator) on the Bessel ellipsoid for the large-scale sheets, normal
// Mercator on a sphere or the Bessel ellipsoid for the wide-area ones.
// The layer block owns its projection. Immutable after Init: the conversions
// may run on any thread.

#include "dblgeom.h"
#include "latlong.h"

#include <memory>

class CKivProjection {
public:
    virtual ~CKivProjection() = default;

    // Copies the origin (its longitude folded once into -180..180) and
    // stores the scale factor on the central meridian and the kind.
    void Init(const CLatLong& projectionOrigin, double scaleFactor, int projectionKind);

    // x = easting (positive east of the central meridian), y = northing
    // (positive north of the origin latitude), metres. Longitudes west of
    // -30 degrees are taken as lying east of 180.
    virtual CDblPoint LatLongToPlane(const CLatLong& position) const = 0;
    virtual CLatLong PlaneToLatLong(const CDblPoint& point) const = 0;
    // Whether LatLongToPlane gives the position's own place: not for a
    // latitude beyond the poles or not a number, whose plane point would
    // be wherever the series happens to land.
    virtual bool Places(const CLatLong& position) const;

    int kind = 0;  // 0 Gauss-Krueger, 1 Mercator; not read by the conversions
    CLatLong origin;
    double scale = 1.0;  // k0 on the central meridian; Mercator ignores it
};

class CKivGaussKrugerProjection : public CKivProjection {
public:
    CDblPoint LatLongToPlane(const CLatLong& position) const override;
    CLatLong PlaneToLatLong(const CDblPoint& point) const override;
};

class CKivMercatorProjection : public CKivProjection {
public:
    explicit CKivMercatorProjection(int ellipsoidKind = 0) : ellipsoid(ellipsoidKind) {}

    CDblPoint LatLongToPlane(const CLatLong& position) const override;
    CLatLong PlaneToLatLong(const CDblPoint& point) const override;
    // Nor at the poles themselves, which LatLongToPlane answers with the
    // origin (0, 0).
    bool Places(const CLatLong& position) const override;

    int ellipsoid;  // 0 sphere of radius 6,370,300 m, any other value Bessel
};

// The projection a layer block of the given projection type uses: 1 Mercator
// on the sphere, 2 Mercator on the Bessel ellipsoid (both with scale 1.0),
// 0 and any other value Gauss-Krueger with the block's scale factor.
std::unique_ptr<CKivProjection> CreateKivProjection(int projectionType, const CLatLong& projectionOrigin,
                                                    double scaleFactor);

// Length in metres of the Bessel meridian from latitude1 to latitude2
// (radians); negative when latitude2 < latitude1.
double MeridianArc(double latitude1, double latitude2);
