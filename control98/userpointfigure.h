#pragma once
// An open polyline of the user's, given as latitudes and longitudes in
// thousandths of a second of arc, drawn with a style, hit by its bounds and
// by distance to its segments, and shown selected with a tracker frame and
// a red outline.
// Owned by the polyline list; user-interface thread only.

#include "userfigure.h"

#include "foundation/dblgeom.h"

#include <memory>
#include <vector>

namespace control98 {

class CUserPointFigure : public CUserFigure {
public:
    // A polyline of count points (latitude and longitude in 1/3,600,000
    // degree each; longitudes folded into -180..180); NULL for fewer than
    // one point or a missing array: a figure always has points.
    static std::unique_ptr<CUserPointFigure> Create(const LONG* latitudes, const LONG* longitudes, int count);

    // The polyline, with the tracker and in red when selected, then the
    // marks at its ends when the style asks for them.
    void Draw(CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper) override;
    // The bounds in pixels, widened to at least 4 pixels each way.
    BOOL HitTestPointDC(POINT point, CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper) override;
    BOOL HitTestRectDC(const RECT* rect, CDC* pDC, const CKivProjection* projection,
                       const CMapCoord* mapper) override;
    // Whether a segment passes nearer than the tolerance.
    BOOL HitTestLine(POINT point, CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper,
                     int tolerance) override;
    int DistanceTo(POINT point, const CKivProjection* projection, const CMapCoord* mapper) const override;

    int GetPointCount() const { return static_cast<int>(m_points.size()); }
    // x latitude, y longitude, degrees.
    const CDblPoint& GetPoint(int index) const { return m_points[static_cast<size_t>(index)]; }
    // A point, or all of them into an array of GetPointCount, in pixels,
    // held to 16 bits when asked.
    void ToLogical(int index, POINT* out, const CKivProjection* projection, const CMapCoord* mapper,
                   BOOL clamp) const;
    void ToLogicalAll(POINT* out, const CKivProjection* projection, const CMapCoord* mapper, BOOL clamp) const;
    // Widens the bounds by a point (latitude, longitude in degrees).
    void ExtendBounds(const CDblPoint& point);
    void RemoveAllPoints() { m_points.clear(); }

protected:
    CUserPointFigure(const LONG* latitudes, const LONG* longitudes, int count);
    void AppendPoint(const CDblPoint& point) { m_points.push_back(point); }
    // Polyline for this class, Polygon for the closed ring.
    virtual void DrawOutline(CDC* pDC, const POINT* points, int count);

private:
    std::vector<CDblPoint> m_points;  // x latitude, y longitude
};

} // namespace control98
