#pragma once
// The figures the user draws on the map and map-server scripts create:
// CUserFigure, a named polyline or polygon of at most 999 points with its
// pen, fill and hatch, an optional name label at a position of its own and
// its bounds in milliseconds of arc; CScriptFigure adds arrowheads at its
// ends. Serialize reads and writes the figure record of the ".rds" file,
// which carries no class tag: the file decides which class reads it.
//
// Window points use the -30 degree shift (mapobject.h). The figure store
// of the document and the script runner own the figures. User-interface
// thread only.

#include "mapobject.h"

#include "platform/core/cstring.h"
#include "platform/win/recttracker.h"

#include <vector>

class CUserFigure : public CMapObject {
public:
    static constexpr int kMaxPoints = 999;
    enum Kind : int { kLine = 1, kArea = 2 };

    CUserFigure() = default;
    // Empty bounds, the other's highlight flag and colour, then what Assign
    // copies.
    CUserFigure(const CUserFigure& other);
    CUserFigure& operator=(const CUserFigure&) = delete;

    void Serialize(CArchive& ar) override;

    // Only while visible is 1.
    void Draw(CDC* pDC, CKivMap* pMap) override;
    // The window bounds, not grown by the pen.
    void Invalidate(CWnd* pWnd, CKivMap* pMap) override;
    BOOL HitTest(CPoint, CDC*, CKivMap*) override { return TRUE; }
    BOOL HitTestRect(const CRect&, CDC*, CKivMap*) override { return TRUE; }
    // A line: within the tolerance (pixels) of a segment; an area: inside
    // it, whatever the tolerance.
    BOOL HitTestExact(CPoint point, int nUnused, CKivMap* pMap, int nTolerance) override;

    // The index of the new point; the count, with nothing added, when the
    // figure is full.
    int AddPoint(const CLatLong& position);
    // 0 when there was no point or none is left.
    int RemoveLastPoint();
    void GetPoint(int nIndex, CLatLong& position) const;
    const std::vector<CLatLong>& GetPoints() const { return m_points; }
    int GetPointCount() const { return static_cast<int>(m_points.size()); }
    // The bounds made again from the points; 0 for an empty figure.
    int Recalc();
    // For the point the user has just placed: an area whose last point lies
    // within 10 pixels of its first on the map as shown is closed for good,
    // its last point made the first. Drawing snaps it shut at any scale
    // without touching the points. FALSE when it does not close.
    BOOL SnapShut(CKivMap* pMap);
    // The old flag.
    int SetVisible(int bVisible);
    // Takes the other's points (widening the bounds, so callers Recalc
    // afterwards), kind, visibility, style, name, label and flags.
    void Assign(const CUserFigure& other);
    // The bounds on the map's window, held within -10000..10000 and at
    // least a pixel wide and high; kept in the tracker as well.
    CRect GetWindowBounds(CKivMap* pMap);

    int m_nKind = kLine;
    int m_bVisible = 1;
    CString m_strName;
    COLORREF m_crLine = 0xFF0000;
    // Also the radius of the vertex markers and the unit of arrowheads.
    int m_nLineWidth = 2;
    int m_nPenStyle = 0;
    COLORREF m_crFill = 0xFF0000;
    // Set: a closed figure is filled, and a hatch gets an opaque background.
    int m_bFill = 0;
    COLORREF m_crHatch = 0xFF0000;
    // Set: the brush is the hatch instead of the solid fill.
    int m_bHatch = 1;
    int m_nHatchStyle = 3;
    int m_bLabel = 0;
    LONG m_nLabelLatitude = 0;
    LONG m_nLabelLongitude = 0;
    // Milliseconds of arc; longitudes below -30 degrees counted +360.
    LONG m_nSouth = 0;
    LONG m_nWest = 0;
    LONG m_nNorth = 0;
    LONG m_nEast = 0;
    // Holds the window bounds only; the frame is drawn by Draw itself.
    CRectTracker m_tracker;
    // 1: a thin black frame round the window bounds.
    int m_bFrame = 0;
    // Set: every vertex gets a circular marker.
    int m_bVertex = 1;

protected:
    // The four bounds come from the next point when they are not set. A
    // flag of their own, so that a point on the equator or meridian 0 is an
    // ordinary point.
    bool m_bBoundsSet = false;

private:
    void Widen(const CLatLong& position);
    // The window points as drawn: held within -10000..10000, a point on
    // the one before dropped.
    std::vector<POINT> DrawnPoints(CKivMap* pMap) const;
    // An area of three window points or more whose last lies within 10
    // pixels of its first, both ways.
    bool SnapsShut(const std::vector<POINT>& drawn) const;
    void DrawLabel(CDC* pDC, CKivMap* pMap) const;
    void DrawFrame(CDC* pDC, CKivMap* pMap);

    std::vector<CLatLong> m_points;
};

class CScriptFigure : public CUserFigure {
public:
    enum ArrowMode : int { kArrowAtLast = 0, kArrowAtFirst = 1, kArrowAtBoth = 2 };

    CScriptFigure() = default;
    CScriptFigure(const CScriptFigure&) = default;

    // The figure's record and the two arrow fields.
    void Serialize(CArchive& ar) override;
    // The figure, then its arrowheads, while visible is 1.
    void Draw(CDC* pDC, CKivMap* pMap) override;

    int m_bArrow = 1;
    int m_nArrowMode = kArrowAtLast;

private:
    // A head pointing from the window point of tail to that of tip.
    void DrawArrowhead(CDC* pDC, CKivMap* pMap, const CLatLong& tail, const CLatLong& tip) const;
};
