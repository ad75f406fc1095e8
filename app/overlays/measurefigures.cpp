/*
 * Draws the measuring figures over the map: a line of points, an arrow between two points, a ruler
 * line and a target mark. The line, arrow and target keep geographic positions and convert them to
 * window points at each drawing, so they follow the map; the ruler keeps window points and
 * remembers where on the map it last lay. Each Draw puts the caller's drawing objects back, and
 * each Invalidate marks a rectangle derived from the same points.
 */
#include "measurefigures.h"

#include "app/map/kivmap.h"
#include "foundation/arcmsec.h"
#include "platform/gdi/clippedfigures.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobject.h"

#include <algorithm>
#include <cmath>

namespace {

// A COLORREF holds red in its lowest byte.
constexpr COLORREF kRed = 0x0000FF;
// Above this layer scale measurement lines are drawn dotted and thin.
constexpr LONG kDottedLineScale = 26000000;

void FilledCircle(CDC* pDC, CPoint centre, int nRadius)
{
    // A radius of 3 round 50,50 gives the bounds 47 to 53.
    const CRect bounds(centre.x - nRadius, centre.y - nRadius, centre.x + nRadius, centre.y + nRadius);
    clippedfigures::Ellipse(*pDC, bounds);
}

// The pen of a measurement line at the map's scale.
void CreateLinePen(CPen& pen, const CKivMap* pMap)
{
    // The dotted pen is 1 wide because GDI draws wider PS_DOT pens solid.
    if (pMap->GetLayerScale() > kDottedLineScale)
        pen.CreatePen(PS_DOT, 1, kRed);
    else
        pen.CreatePen(PS_SOLID, 2, kRed);
}

// The red pen and brush of the measurement figures' points, with the copy
// mode, for one drawing; everything is restored when it ends.
class CRedPoints {
public:
    explicit CRedPoints(CDC* pDC)
        : m_pDC(pDC),
          m_pen(PS_SOLID, 2, kRed),
          m_brush(kRed),
          m_pOldPen(pDC->SelectObject(&m_pen)),
          m_pOldBrush(pDC->SelectObject(&m_brush)),
          m_nOldMode(pDC->SetROP2(R2_COPYPEN))
    {
    }
    ~CRedPoints()
    {
        // Runs before the members are destroyed, so pen and brush are out of the device context by
        // the time they are deleted.
        m_pDC->SetROP2(m_nOldMode);
        m_pDC->SelectObject(m_pOldBrush);
        m_pDC->SelectObject(m_pOldPen);
    }
    // A copy would restore the old objects a second time.
    CRedPoints(const CRedPoints&) = delete;
    CRedPoints& operator=(const CRedPoints&) = delete;

private:
    // Members are initialised in this order: the pen and brush must stand before the saved
    // pointers, whose initialisers select them.
    CDC* const m_pDC;
    CPen m_pen;
    CBrush m_brush;
    CPen* const m_pOldPen;
    CBrush* const m_pOldBrush;
    const int m_nOldMode;
};

} // namespace

// Returns the previous setting, so that a caller can put it back.
int CMeasureFigure::SetVisible(int bVisible)
{
    const int old = m_bVisible;
    m_bVisible = bVisible;
    return old;
}

// ---------------------------------------------------------------------------

int CMeasureLine::AddPoint(const CLatLong& position)
{
    // A full line drops the point and returns the count, which is no valid index; otherwise the
    // result is the new point's index, 0 for the first.
    if (GetPointCount() >= kMaxPoints)
        return GetPointCount();
    m_points.push_back(position);
    return GetPointCount() - 1;
}

// Tells whether points remain, which the dialog uses to switch its buttons. An empty line is left
// alone.
BOOL CMeasureLine::RemoveLastPoint()
{
    if (!m_points.empty())
        m_points.pop_back();
    return !m_points.empty();
}

void CMeasureLine::Draw(CDC* pDC, CKivMap* pMap)
{
    if (m_bVisible != 1 || m_points.empty())
        return;
    std::vector<POINT> points;
    for (const CLatLong& position : m_points)
        points.push_back(FigureWindowPoint(pMap, position));
    const CRedPoints red(pDC);
    // Leaves out the last point, which may still be moved onto the first below.
    for (size_t i = 0; i + 1 < points.size(); ++i)
        FilledCircle(pDC, points[i], 3);
    // An area is shown closed once its last point is near enough to its
    // first; the stored point stays where it was clicked.
    POINT& last = points.back();
    // Mode 2 is the dialog's modeArea. With the first point at 100,100 a last one at 107,95
    // differs by 7 and 5, both below 10, and is drawn on the first. Only the local copy moves.
    if (m_nMode == 2 && points.size() >= 3 && std::abs(points.front().x - last.x) < 10 &&
        std::abs(points.front().y - last.y) < 10)
        last = points.front();
    FilledCircle(pDC, last, 3);
    CPen linePen;
    CreateLinePen(linePen, pMap);
    CPen* const oldPen = pDC->SelectObject(&linePen);
    clippedfigures::Polyline(*pDC, points.data(), static_cast<int>(points.size()));
    // The pen put back is the one held by red, whose destructor then restores the caller's.
    pDC->SelectObject(oldPen);
}

// Does not look at m_bVisible, so a line that has just been hidden can still be wiped from the
// window. The empty case must return first, as the bounds start from the first point.
void CMeasureLine::Invalidate(CWnd* pWnd, CKivMap* pMap)
{
    if (m_points.empty())
        return;
    const CPoint first = FigureWindowPoint(pMap, m_points.front());
    CRect bounds(first, first);
    for (const CLatLong& position : m_points) {
        const CPoint point = FigureWindowPoint(pMap, position);
        bounds.left = std::min(bounds.left, point.x);
        bounds.top = std::min(bounds.top, point.y);
        bounds.right = std::max(bounds.right, point.x);
        bounds.bottom = std::max(bounds.bottom, point.y);
    }
    bounds.InflateRect(3, 3);
    pWnd->InvalidateRect(&bounds, FALSE);
}

// ---------------------------------------------------------------------------

void CMeasureArrow::RemoveAllPoints()
{
    m_start = CLatLong();
    m_end = CLatLong();
}

// Removes the end if there is one and reports that the start remains; otherwise removes the start
// and returns FALSE.
BOOL CMeasureArrow::RemoveLastPoint()
{
    if (m_end.latitude != 0.0 || m_end.longitude != 0.0) {
        m_end = CLatLong();
        return TRUE;
    }
    m_start = CLatLong();
    return FALSE;
}

// 0,0 marks a point as not set, for the start here as for the end in RemoveLastPoint.
BOOL CMeasureArrow::IsSet() const { return m_start.latitude != 0.0 || m_start.longitude != 0.0; }

void CMeasureArrow::Draw(CDC* pDC, CKivMap* pMap)
{
    if (m_bVisible != 1 || !IsSet())
        return;
    const CRedPoints red(pDC);
    const CPoint a = FigureWindowPoint(pMap, m_start);
    FilledCircle(pDC, a, 4);
    LONG endLatitude = 0, endLongitude = 0;
    LatLongToMsec(m_end, &endLatitude, &endLongitude);
    // Until the end is set only the start's circle is shown.
    if (endLatitude == 0 && endLongitude == 0)
        return;
    const CPoint b = FigureWindowPoint(pMap, m_end);
    FilledCircle(pDC, b, 4);
    // Both heads are built pointing west and turned about their base
    // points into the direction from A to B.
    const double theta = -std::atan2(static_cast<double>(b.y - a.y), static_cast<double>(a.x - b.x));
    const auto head = [theta](CPoint base, const POINT (&offsets)[3], POINT (&points)[4]) {
        for (int i = 0; i < 3; ++i) {
            const double dx = offsets[i].x, dy = offsets[i].y;
            points[i].x = base.x + static_cast<LONG>(dx * std::cos(theta) - dy * std::sin(theta));
            points[i].y = base.y + static_cast<LONG>(dx * std::sin(theta) + dy * std::cos(theta));
        }
        // Repeats the tip to close the triangle.
        points[3] = points[0];
    };
    POINT headAtB[4], headAtA[4];
    // Both heads point towards B. With A at 100,100 and B at 200,100 their tips lie at 192 and
    // 128, so they keep clear of the circles.
    head(b, {{8, 0}, {28, -8}, {28, 8}}, headAtB);
    head(a, {{-28, 0}, {-8, -8}, {-8, 8}}, headAtA);
    CPen linePen;
    CreateLinePen(linePen, pMap);
    CPen* const oldPen = pDC->SelectObject(&linePen);
    // Runs from tip to tip, 128 to 192 in that case.
    const POINT shaft[2] = {headAtA[0], headAtB[0]};
    clippedfigures::Polyline(*pDC, shaft, 2);
    // Back to the solid red pen, so that the heads keep a solid outline even when the shaft is
    // dotted.
    pDC->SelectObject(oldPen);
    clippedfigures::Polygon(*pDC, headAtA, 4);
    clippedfigures::Polygon(*pDC, headAtB, 4);
}

void CMeasureArrow::Invalidate(CWnd* pWnd, CKivMap* pMap)
{
    CRect bounds(FigureWindowPoint(pMap, m_start), FigureWindowPoint(pMap, m_end));
    // B may lie left of or above A, which would leave the rectangle inverted.
    bounds.NormalizeRect();
    bounds.InflateRect(5, 5);
    pWnd->InvalidateRect(&bounds, FALSE);
}

// ---------------------------------------------------------------------------

void CRulerGuideLine::SetPoints(CPoint first, CPoint second)
{
    m_first = first;
    m_second = second;
}

void CRulerGuideLine::GetPoints(CPoint& first, CPoint& second) const
{
    first = m_first;
    second = m_second;
}

void CRulerGuideLine::Draw(CDC* pDC, CKivMap* pMap)
{
    if (m_bVisible != 1)
        return;
    CPen pen(PS_SOLID, 1, 0);
    CPen* const oldPen = pDC->SelectObject(&pen);
    const int oldMode = pDC->SetROP2(R2_COPYPEN);
    LONG latitude = 0, longitude = 0;
    pMap->GetLatLongPoint(m_first.x, m_first.y, &latitude, &longitude);
    // Stored values of 0,0 mean that nothing has been drawn yet, so there is no old place to
    // clear.
    if ((m_nFirstLatitude != 0 || m_nFirstLongitude != 0) &&
        (latitude != m_nFirstLatitude || longitude != m_nFirstLongitude)) {
        // The map moved under the line: where it was drawn goes too. The
        // rectangle is normalised so that a line drawn up or left is
        // removed as well.
        LONG x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        // The remembered map positions, converted with the present view, give the place to which
        // the old line's pixels belong now.
        pMap->GetLogPoint(m_nFirstLatitude, m_nFirstLongitude, &x1, &y1);
        pMap->GetLogPoint(m_nSecondLatitude, m_nSecondLongitude, &x2, &y2);
        CRect old(x1, y1, x2, y2);
        old.NormalizeRect();
        old.InflateRect(1, 1);
        pMap->InvalidateRect(&old, FALSE);
    }
    const POINT line[2] = {m_first, m_second};
    pDC->Polyline(line, 2);
    pDC->SetROP2(oldMode);
    pDC->SelectObject(oldPen);
    // Remembering the new place lets the next drawing find nothing changed; otherwise every
    // drawing would invalidate again.
    m_nFirstLatitude = latitude;
    m_nFirstLongitude = longitude;
    pMap->GetLatLongPoint(m_second.x, m_second.y, &m_nSecondLatitude, &m_nSecondLongitude);
}

void CRulerGuideLine::Invalidate(CWnd* pWnd, CKivMap*)
{
    // Normalised and grown by the pen, so that a line straight across the
    // window has an area to invalidate.
    CRect bounds(m_first, m_second);
    bounds.NormalizeRect();
    bounds.InflateRect(1, 1);
    pWnd->InvalidateRect(&bounds, FALSE);
}

// ---------------------------------------------------------------------------

CRect CTargetMark::Bounds(CKivMap* pMap) const
{
    // The square round the circle, 20 pixels wide. Draw and Invalidate both build on it.
    const CPoint centre = FigureWindowPoint(pMap, m_position);
    return CRect(centre.x - 10, centre.y - 10, centre.x + 10, centre.y + 10);
}

void CTargetMark::Draw(CDC* pDC, CKivMap* pMap)
{
    if (!m_bVisible)
        return;
    const CRect bounds = Bounds(pMap);
    const CPoint centre = bounds.CenterPoint();
    CPen pen(PS_SOLID, 2, kRed);
    CPen* const oldPen = pDC->SelectObject(&pen);
    // A hollow brush leaves the map visible inside the circle.
    CGdiObject* const oldBrush = pDC->SelectStockObject(HOLLOW_BRUSH);
    pDC->Ellipse(&bounds);
    // The cross reaches 4 pixels beyond the circle: round 100,100 the circle spans 90 to 110 and
    // the arms 86 to 114.
    pDC->MoveTo(centre.x, bounds.top - 4);
    pDC->LineTo(centre.x, bounds.bottom + 4);
    pDC->MoveTo(bounds.left - 4, centre.y);
    pDC->LineTo(bounds.right + 4, centre.y);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

void CTargetMark::Invalidate(CWnd* pWnd, CKivMap* pMap)
{
    CRect bounds = Bounds(pMap);
    // Must exceed the 4 pixels of the arms; a longer cross needs a larger margin here.
    bounds.InflateRect(5, 5);
    pWnd->InvalidateRect(&bounds, FALSE);
}
