#pragma once
// The host's figures over the map: polylines (with arrowheads), polygons,
// circles and rectangles given by latitudes and longitudes. A figure draws
// with its own style when it has one, else with the style its list lends
// it while drawing; selected, it shows a tracker and a red outline of the
// style's width. Each is drawn along its true lines, cut to the box the
// context can draw (platform/gdi/clippedfigures.h), however far outside
// the window its points lie.
// Owned by the figure list's entry; user-interface thread only.

#include "drawstyle.h"
#include "mapobject.h"

#include <memory>
#include <vector>

namespace vstrnct2 {

class CUserFigure : public CMapObject {
public:
    void Invalidate(CWnd* pWnd, const CKivProjection* projection, const CMapCoord* mapper) override;
    void LendStyle(const CDrawStyle* style) override { m_pLentStyle = style; }

    // Both corners as window points, normalised; with clamp each
    // coordinate into the drawable range; grown by grow on every side.
    CRect GetWindowBounds(const CKivProjection* projection, const CMapCoord* mapper, bool clamp, int grow) const;
    // Pixels from the point to the outline; -1 for an empty figure.
    virtual LONG GetDistance(POINT point, const CKivProjection* projection, const CMapCoord* mapper) const = 0;

    void SetCorners(const CLatLong& corner1, const CLatLong& corner2);
    void GetCorners(CLatLong* corner1, CLatLong* corner2) const;
    // With own, the figure draws with a copy of the style from now on.
    void SetStyle(BOOL own, const CDrawStyle& style);
    BOOL HasOwnStyle() const { return m_bOwnStyle; }
    // The own style, else the lent one; null for neither.
    const CDrawStyle* GetStyleInUse() const;

protected:
    CUserFigure() = default;
    // The own style's tools around the outline drawing, with the tracker and
    // the red pen of a selected figure.
    template <class Outline>
    void DrawWithStyle(CDC* pDC, const CRect& tracked, Outline outline);

    CLatLong m_corner1;
    CLatLong m_corner2;

private:
    BOOL m_bOwnStyle = FALSE;
    std::unique_ptr<CDrawStyle> m_pStyle;
    const CDrawStyle* m_pLentStyle = nullptr;
};

// A chain of points drawn as a polyline.
class CUserPointFigure : public CUserFigure {
public:
    // From latitudes and longitudes in milliseconds of arc; a count below 1
    // makes an empty figure.
    CUserPointFigure(const LONG* latitudes, const LONG* longitudes, int count);
    explicit CUserPointFigure(const std::vector<CLatLong>& points);

    void Draw(CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper) override;
    // In the window bounds; a bound narrower than 4 pixels is widened by 2
    // on each side.
    BOOL HitTestPointDC(POINT point, CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper) override;
    BOOL HitTestRectDC(const RECT* rect, CDC* pDC, const CKivProjection* projection,
                       const CMapCoord* mapper) override;
    // A segment within the tolerance.
    BOOL HitTest(POINT point, CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper,
                 int tolerance) override;
    LONG GetDistance(POINT point, const CKivProjection* projection, const CMapCoord* mapper) const override;

    int GetPointCount() const { return static_cast<int>(m_points.size()); }
    BOOL GetPoint(int index, CLatLong* out) const;

protected:
    void Append(const CLatLong& point);
    std::vector<POINT> WindowPoints(const CKivProjection* projection, const CMapCoord* mapper) const;
    // Polyline; a polygon fills.
    virtual void DrawOutline(CDC* pDC, const std::vector<POINT>& points);
    void DrawEndMarks(CDC* pDC, const std::vector<POINT>& points);

    std::vector<CLatLong> m_points;
};

class CUserPolygon : public CUserPointFigure {
public:
    // The ring is closed: the first point is appended again when the last
    // differs from it.
    CUserPolygon(const LONG* latitudes, const LONG* longitudes, int count);

protected:
    void DrawOutline(CDC* pDC, const std::vector<POINT>& points) override;

private:
    void Close();
};

class CUserPolyline : public CUserPointFigure {
public:
    enum ArrowPosition { apLast = 0, apFirst = 1, apBoth = 2 };
    CUserPolyline(const LONG* latitudes, const LONG* longitudes, int count);

    // Then the arrowheads, filled in the style's line colour.
    void Draw(CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper) override;
    void SetArrows(BOOL shown, int position);
    // Each corner x 3,600,000 + 0.5 truncated: latitude 1, longitude 1,
    // latitude 2, longitude 2.
    void GetBoundsMs(LONG bounds[4]) const;
    // The triangle at tip, pointing away from tail, for a line of width
    // pixels; false for a zero-length segment, which gets none.
    static bool GetArrowPoints(const CLatLong& tip, const CLatLong& tail, int width,
                               const CKivProjection* projection, const CMapCoord* mapper, POINT out[3]);

private:
    BOOL m_bArrows = TRUE;
    int m_nArrowPosition = apLast;
};

// An ellipse in the rectangle of its two corners.
class CUserCircle : public CUserFigure {
public:
    CUserCircle(const CLatLong& corner1, const CLatLong& corner2) { SetCorners(corner1, corner2); }
    void Draw(CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper) override;
    BOOL HitTestPointDC(POINT, CDC*, const CKivProjection*, const CMapCoord*) override { return TRUE; }
    BOOL HitTestRectDC(const RECT*, CDC*, const CKivProjection*, const CMapCoord*) override { return TRUE; }
    // On the outline ring within the tolerance.
    BOOL HitTest(POINT point, CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper,
                 int tolerance) override;
    LONG GetDistance(POINT point, const CKivProjection* projection, const CMapCoord* mapper) const override;
};

class CUserRect : public CUserFigure {
public:
    CUserRect(const CLatLong& corner1, const CLatLong& corner2) { SetCorners(corner1, corner2); }
    void Draw(CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper) override;
    BOOL HitTestPointDC(POINT, CDC*, const CKivProjection*, const CMapCoord*) override { return TRUE; }
    BOOL HitTestRectDC(const RECT*, CDC*, const CKivProjection*, const CMapCoord*) override { return TRUE; }
    BOOL HitTest(POINT, CDC*, const CKivProjection*, const CMapCoord*, int) override { return TRUE; }
    LONG GetDistance(POINT point, const CKivProjection* projection, const CMapCoord* mapper) const override;
};

// The shortest distance from the point to the chain of window points, in
// doubles; -1 for no points.
double ChainDistance(POINT point, const std::vector<POINT>& chain);

} // namespace vstrnct2
