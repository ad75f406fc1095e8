#pragma once
// The figures that show transient state over the map: the line of a
// distance or area measurement, the arrow of a direction measurement, the
// guide lines of the scale rulers and the target mark. The document makes
// them with itself and deletes them with itself; the measurement dialog and
// the ruler bars fill them, the view draws them after the map has painted.
// None of them is meant to be picked: their hit tests answer TRUE.
// Window points use the -30 degree shift and are held within -10000..10000
// for drawing. User-interface thread only.

#include "mapobject.h"

#include <vector>

// A figure drawn only while shown, and not picked by the mouse.
class CMeasureFigure : public CMapObject {
public:
    BOOL HitTest(CPoint, CDC*, CKivMap*) override { return TRUE; }
    BOOL HitTestRect(const CRect&, CDC*, CKivMap*) override { return TRUE; }
    BOOL HitTestExact(CPoint, int, CKivMap*, int) override { return TRUE; }
    // The old flag.
    int SetVisible(int bVisible);
    int IsVisible() const { return m_bVisible; }

protected:
    int m_bVisible = 0;
};

// The line of a distance or area measurement.
class CMeasureLine : public CMeasureFigure {
public:
    static constexpr int kMaxPoints = 999;

    // The index of the new point; the count when the line is full.
    int AddPoint(const CLatLong& position);
    // TRUE when points remain.
    BOOL RemoveLastPoint();
    void RemoveAllPoints() { m_points.clear(); }
    int GetPointCount() const { return static_cast<int>(m_points.size()); }
    CLatLong GetPoint(int nIndex) const { return m_points.at(static_cast<size_t>(nIndex)); }
    // 2: the line is drawn closed when its ends meet on the screen.
    void SetMode(int nMode) { m_nMode = nMode; }

    void Draw(CDC* pDC, CKivMap* pMap) override;
    void Invalidate(CWnd* pWnd, CKivMap* pMap) override;

private:
    std::vector<CLatLong> m_points;
    int m_nMode = 0;
};

// The arrow from the reference point of a direction measurement to the
// measured point; a point at (0, 0) is not set.
class CMeasureArrow : public CMeasureFigure {
public:
    void SetStartPoint(const CLatLong& position) { m_start = position; }
    void SetEndPoint(const CLatLong& position) { m_end = position; }
    const CLatLong& GetStartPoint() const { return m_start; }
    const CLatLong& GetEndPoint() const { return m_end; }
    void RemoveAllPoints();
    // Takes the end point away (TRUE) when it is set, else the start point
    // (FALSE).
    BOOL RemoveLastPoint();
    BOOL IsSet() const;

    void Draw(CDC* pDC, CKivMap* pMap) override;
    void Invalidate(CWnd* pWnd, CKivMap* pMap) override;

private:
    CLatLong m_start;
    CLatLong m_end;
};

// A guide line of a ruler marker across the map window (window points).
class CRulerGuideLine : public CMeasureFigure {
public:
    void SetPoints(CPoint first, CPoint second);
    void GetPoints(CPoint& first, CPoint& second) const;

    // After the map has moved, the line where it was last drawn is
    // invalidated as well.
    void Draw(CDC* pDC, CKivMap* pMap) override;
    void Invalidate(CWnd* pWnd, CKivMap* pMap) override;

private:
    CPoint m_first;
    CPoint m_second;
    // The places of the two points when last drawn (milliseconds of arc).
    LONG m_nFirstLatitude = 0;
    LONG m_nFirstLongitude = 0;
    LONG m_nSecondLatitude = 0;
    LONG m_nSecondLongitude = 0;
};

// A circle with a cross through it at a position; the owner sets both
// members directly.
class CTargetMark : public CMeasureFigure {
public:
    void Draw(CDC* pDC, CKivMap* pMap) override;
    void Invalidate(CWnd* pWnd, CKivMap* pMap) override;

    CLatLong m_position;
    using CMeasureFigure::m_bVisible;

private:
    CRect Bounds(CKivMap* pMap) const;
};
