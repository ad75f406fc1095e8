/*
 * Draws, invalidates and hit-tests lines, polygons, circles and rectangles kept as latitudes and
 * longitudes. Two corners describe a figure's extent: circles and rectangles are drawn from them
 * directly, while figures made of points grow them as points are appended. Window coordinates are
 * worked out afresh in each call, and the outlines are drawn inside DrawWithStyle, which handles
 * the figure's own style and the selected look. Distances are measured to the outline, so a point
 * inside a figure is not at distance zero.
 */
#include "userfigure.h"

#include "mapcoord.h"

#include "controlcore/figurehits.h"
#include "controlcore/windowreach.h"

#include "foundation/projection.h"

#include "platform/gdi/clippedfigures.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/rgn.h"
#include "platform/win/recttracker.h"
#include "platform/win/wnd.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vstrnct2 {

namespace {

constexpr double kMsecPerDegree = 3600000.0;
constexpr COLORREF kSelectedColor = RGB(255, 0, 0);
constexpr UINT kTrackerStyle = 5;
constexpr int kInvalidateGrowth = 5;
constexpr int kNarrowBound = 4;

// 126000000 gives 35.0 degrees; the divisor is a double, so fractions of a degree survive.
CLatLong FromMsec(LONG latitude, LONG longitude)
{
    return Folded(CLatLong(latitude / kMsecPerDegree, longitude / kMsecPerDegree));
}

// Finds the foot of the perpendicular as a fraction t of the way from a to b, held to the segment.
// With a (0, 0) and b (10, 0), the point (3, 4) gives t 0.3 and distance 4; (13, 4) gives 1.3,
// held to 1, and distance 5 from b.
double SegmentDistance(POINT p, POINT a, POINT b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = 0.0;
    // Ends are whole pixels, so this fails only when they coincide; t then stays 0, the division
    // by zero is avoided and the distance is that to a.
    if (length2 >= 1e-6)
        t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The segment's box grown by the tolerance, in 64 bits so that saturated
// window points cannot overflow, must hold the point.
bool WithinSegment(POINT p, POINT a, POINT b, int tolerance)
{
    const int64_t left = int64_t{std::min(a.x, b.x)} - tolerance;
    const int64_t right = int64_t{std::max(a.x, b.x)} + tolerance;
    const int64_t top = int64_t{std::min(a.y, b.y)} - tolerance;
    const int64_t bottom = int64_t{std::max(a.y, b.y)} + tolerance;
    if (p.x < left || p.x > right || p.y < top || p.y > bottom)
        return false;
    return controlcore::NearLine(p, a, b, tolerance);
}

} // namespace

// An empty chain gives -1, which no real distance can be; a single point gives the plain distance
// to it.
double ChainDistance(POINT point, const std::vector<POINT>& chain)
{
    if (chain.empty())
        return -1.0;
    if (chain.size() == 1)
        return std::hypot(point.x - chain[0].x, point.y - chain[0].y);
    double best = SegmentDistance(point, chain[0], chain[1]);
    for (size_t i = 2; i < chain.size(); ++i)
        best = std::min(best, SegmentDistance(point, chain[i - 1], chain[i]));
    return best;
}

// The corners are stored in the order given, not sorted; GetWindowBounds puts the rectangle in
// order later.
void CUserFigure::SetCorners(const CLatLong& corner1, const CLatLong& corner2)
{
    m_corner1 = Folded(corner1);
    m_corner2 = Folded(corner2);
}

void CUserFigure::GetCorners(CLatLong* corner1, CLatLong* corner2) const
{
    if (corner1)
        *corner1 = m_corner1;
    if (corner2)
        *corner2 = m_corner2;
}

// Turning the own style off ignores the style argument and keeps the earlier copy unused, so the
// lent style shows. Turning it on copies into the existing object when there is one, so its
// address stays the same.
void CUserFigure::SetStyle(BOOL own, const CDrawStyle& style)
{
    m_bOwnStyle = own;
    if (!own)
        return;
    if (!m_pStyle)
        m_pStyle = std::make_unique<CDrawStyle>();
    m_pStyle->Assign(style);
}

// Can return null when there is neither an own nor a lent style, so callers check before reading
// it.
const CDrawStyle* CUserFigure::GetStyleInUse() const
{
    return m_bOwnStyle && m_pStyle ? m_pStyle.get() : m_pLentStyle;
}

CRect CUserFigure::GetWindowBounds(const CKivProjection* projection, const CMapCoord* mapper, bool clamp,
                                   int grow) const
{
    POINT a = LatLongToWindow(m_corner1, projection, mapper);
    POINT b = LatLongToWindow(m_corner2, projection, mapper);
    if (clamp) {
        a = ClampToDrawable(a);
        b = ClampToDrawable(b);
    }
    CRect bounds(a, b);
    // The first corner may land to the right of or below the second, since smaller latitudes can
    // have larger window y; width, height and the hit tests need an ordered rectangle.
    bounds.NormalizeRect();
    bounds.InflateRect(grow, grow);
    return bounds;
}

void CUserFigure::Invalidate(CWnd* pWnd, const CKivProjection* projection, const CMapCoord* mapper)
{
    if (!pWnd)
        return;
    const CRect bounds = GetWindowBounds(projection, mapper, true, kInvalidateGrowth);
    CRgn region;
    region.CreateRectRgnIndirect(&bounds);
    // FALSE leaves the background unerased before the repaint.
    pWnd->InvalidateRgn(&region, FALSE);
}

// Runs the outline callback with the pens set up around it. Only an own style is begun and ended
// here; a lent one merely supplies the width of the selection pen.
template <class Outline>
void CUserFigure::DrawWithStyle(CDC* pDC, const CRect& tracked, Outline outline)
{
    CDrawStyle* const own = m_bOwnStyle ? m_pStyle.get() : nullptr;
    if (own)
        own->Begin(pDC);
    const CDrawStyle* const style = GetStyleInUse();
    std::unique_ptr<CPen> red;
    CPen* oldPen = nullptr;
    if (IsSelected()) {
        CRectTracker(&tracked, kTrackerStyle).Draw(pDC);
        // Selected after Begin so that it replaces the style's pen for the outline; the line is
        // solid red whatever the style's pen, 1 wide without a style.
        red = std::make_unique<CPen>(PS_SOLID, style ? style->m_nLineWidth : 1, kSelectedColor);
        oldPen = pDC->SelectObject(red.get());
    }
    outline();
    // Put back before End, so that the style finds its own selection again, and before the red pen
    // is destroyed, since a GDI pen must not be deleted while selected.
    if (red)
        pDC->SelectObject(oldPen);
    if (own)
        own->End(pDC);
}

// Both arrays must hold at least count entries, in milliseconds of arc; a count of zero or less
// leaves the figure empty.
CUserPointFigure::CUserPointFigure(const LONG* latitudes, const LONG* longitudes, int count)
{
    for (int i = 0; i < count; ++i)
        Append(FromMsec(latitudes[i], longitudes[i]));
}

CUserPointFigure::CUserPointFigure(const std::vector<CLatLong>& points)
{
    for (const CLatLong& point : points)
        Append(Folded(point));
}

// Keeps the first corner at the smallest and the second at the largest latitude and longitude so
// far. Points (35, 139) and (36, 138) give corners (35, 138) and (36, 139), neither of which need
// be a point of the figure.
void CUserPointFigure::Append(const CLatLong& point)
{
    if (m_points.empty()) {
        m_corner1 = m_corner2 = point;
    } else {
        m_corner1.latitude = std::min(m_corner1.latitude, point.latitude);
        m_corner1.longitude = std::min(m_corner1.longitude, point.longitude);
        m_corner2.latitude = std::max(m_corner2.latitude, point.latitude);
        m_corner2.longitude = std::max(m_corner2.longitude, point.longitude);
    }
    m_points.push_back(point);
}

// On a bad index or a null out, returns FALSE and leaves the output untouched.
BOOL CUserPointFigure::GetPoint(int index, CLatLong* out) const
{
    if (index < 0 || index >= GetPointCount() || !out)
        return FALSE;
    *out = m_points[static_cast<size_t>(index)];
    return TRUE;
}

std::vector<POINT> CUserPointFigure::WindowPoints(const CKivProjection* projection, const CMapCoord* mapper) const
{
    std::vector<POINT> points;
    points.reserve(m_points.size());
    for (const CLatLong& position : m_points)
        points.push_back(LatLongToWindow(position, projection, mapper));
    return points;
}

void CUserPointFigure::DrawOutline(CDC* pDC, const std::vector<POINT>& points)
{
    clippedfigures::Polyline(*pDC, points.data(), static_cast<int>(points.size()));
}

void CUserPointFigure::DrawEndMarks(CDC* pDC, const std::vector<POINT>& points)
{
    const CDrawStyle* const style = GetStyleInUse();
    if (!style || !style->m_markStyle.m_bShown || points.empty())
        return;
    const LONG side = style->m_markStyle.m_nSize;
    CBrush fill(IsSelected() ? kSelectedColor : static_cast<COLORREF>(style->m_markStyle.m_crColor));
    for (const POINT end : {points.front(), points.back()}) {
        // The far edges are computed from the near ones so that odd sizes keep their full side:
        // size 5 at x 100 gives 98 to 103, and as FillRect leaves out the right edge, pixels 98 to
        // 102 are filled.
        const CRect square(end.x - side / 2, end.y - side / 2, end.x - side / 2 + side, end.y - side / 2 + side);
        pDC->FillRect(&square, &fill);
    }
}

void CUserPointFigure::Draw(CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper)
{
    if (!pDC || m_points.empty())
        return;
    const std::vector<POINT> points = WindowPoints(projection, mapper);
    // Only the tracker's rectangle is clamped; the points go on unclamped, because clamping a
    // line's end would change its slope. The end marks follow, on top of the line.
    DrawWithStyle(pDC, GetWindowBounds(projection, mapper, true, 0), [&] { DrawOutline(pDC, points); });
    DrawEndMarks(pDC, points);
}

// Tests the bounding box, not the line itself; HitTest is the finer test.
BOOL CUserPointFigure::HitTestPointDC(POINT point, CDC*, const CKivProjection* projection, const CMapCoord* mapper)
{
    CRect bounds = GetWindowBounds(projection, mapper, false, 0);
    // A vertical or horizontal line has an empty box, which PtInRect would never hit. A level line
    // at y 100 is widened to 98 to 102 and so hit on rows 98 to 101.
    if (bounds.Width() < kNarrowBound)
        bounds.InflateRect(2, 0);
    if (bounds.Height() < kNarrowBound)
        bounds.InflateRect(0, 2);
    return bounds.PtInRect(point);
}

BOOL CUserPointFigure::HitTestRectDC(const RECT* rect, CDC*, const CKivProjection* projection,
                                     const CMapCoord* mapper)
{
    CRect bounds = GetWindowBounds(projection, mapper, false, 0);
    // IntersectRect reports nothing for an empty rectangle, so thin figures are widened here too.
    // Rectangles that merely share an edge do not count as meeting.
    if (bounds.Width() < kNarrowBound)
        bounds.InflateRect(2, 0);
    if (bounds.Height() < kNarrowBound)
        bounds.InflateRect(0, 2);
    CRect common;
    return rect && common.IntersectRect(bounds, *rect);
}

// Tests the segments one by one, so the inside of a polygon does not hit, and a figure with fewer
// than two points never does.
BOOL CUserPointFigure::HitTest(POINT point, CDC*, const CKivProjection* projection, const CMapCoord* mapper,
                               int tolerance)
{
    const std::vector<POINT> points = WindowPoints(projection, mapper);
    for (size_t i = 1; i < points.size(); ++i)
        if (WithinSegment(point, points[i - 1], points[i], tolerance))
            return TRUE;
    return FALSE;
}

LONG CUserPointFigure::GetDistance(POINT point, const CKivProjection* projection, const CMapCoord* mapper) const
{
    // The fraction is cut off, so 4.9 becomes 4; a figure without points gives -1.
    return static_cast<LONG>(ChainDistance(point, WindowPoints(projection, mapper)));
}

CUserPolygon::CUserPolygon(const LONG* latitudes, const LONG* longitudes, int count)
    : CUserPointFigure(latitudes, longitudes, count)
{
    Close();
}

// Repeats the first point at the end, so that the segment loops in HitTest and GetDistance also
// cover the closing edge. A ring already closed, or a single point, gets no duplicate.
void CUserPolygon::Close()
{
    if (m_points.empty())
        return;
    const CLatLong first = m_points.front();
    const CLatLong& last = m_points.back();
    if (last.latitude != first.latitude || last.longitude != first.longitude)
        Append(first);
}

void CUserPolygon::DrawOutline(CDC* pDC, const std::vector<POINT>& points)
{
    clippedfigures::Polygon(*pDC, points.data(), static_cast<int>(points.size()));
}

CUserPolyline::CUserPolyline(const LONG* latitudes, const LONG* longitudes, int count)
    : CUserPointFigure(latitudes, longitudes, count)
{
}

void CUserPolyline::SetArrows(BOOL shown, int position)
{
    m_bArrows = shown;
    m_nArrowPosition = position;
}

// Fills the array with smallest latitude, smallest longitude, largest latitude, largest longitude.
// Even 180 degrees is 648000000, which fits a 32-bit LONG.
void CUserPolyline::GetBoundsMs(LONG bounds[4]) const
{
    const auto ms = [](double degrees) { return static_cast<LONG>(degrees * kMsecPerDegree + 0.5); };
    bounds[0] = ms(m_corner1.latitude);
    bounds[1] = ms(m_corner1.longitude);
    bounds[2] = ms(m_corner2.latitude);
    bounds[3] = ms(m_corner2.longitude);
}

// Builds the head in plane metres along the line from tail to tip, then maps its corners to the
// window. The apex lies 2 widths beyond the tip, the base 10 widths behind it and 2.5 widths to
// either side: for width 2, that is 4, 20 and 10 pixels. The output is written only when the
// result is true.
bool CUserPolyline::GetArrowPoints(const CLatLong& tip, const CLatLong& tail, int width,
                                   const CKivProjection* projection, const CMapCoord* mapper, POINT out[3])
{
    if (!projection || !mapper)
        return false;
    const CDblPoint t = projection->LatLongToPlane(tip);
    const CDblPoint q = projection->LatLongToPlane(tail);
    const double dx = t.x - q.x;
    const double dy = t.y - q.y;
    const double length = std::hypot(dx, dy);
    // Coinciding points give no direction, and the divisions below need a positive length; written
    // this way, the test also rejects a NaN.
    if (!(length > 0.0))
        return false;
    // Measures the gap between two window points taken back to the plane, so the map's offset
    // cancels out and its rotation does not matter. The cast drops fractions: 2.5 pixels for width
    // 1 counts as 2.
    const auto pixelsInMetres = [&](double pixels) {
        CDblPoint sheet;
        CDblPoint far;
        CDblPoint near;
        mapper->PlaneToWorld(far, mapper->LogToWorld(sheet, POINT{static_cast<LONG>(pixels), 0}));
        mapper->PlaneToWorld(near, mapper->LogToWorld(sheet, POINT{0, 0}));
        return std::hypot(far.x - near.x, far.y - near.y);
    };
    const double k1 = pixelsInMetres(2.0 * width) / length;
    const double k2 = pixelsInMetres(2.5 * width) / length;
    // (-dy, dx) is the direction turned a quarter and equally long, so k2 scales it just as k1
    // scales the direction itself.
    const CDblPoint corners[3] = {
        CDblPoint(t.x + k1 * dx, t.y + k1 * dy),
        CDblPoint(t.x - 5 * k1 * dx + k2 * -dy, t.y - 5 * k1 * dy + k2 * dx),
        CDblPoint(t.x - 5 * k1 * dx - k2 * -dy, t.y - 5 * k1 * dy - k2 * dx),
    };
    for (int i = 0; i < 3; ++i) {
        CDblPoint sheet;
        mapper->WorldToPlane(sheet, CDblPoint(std::trunc(corners[i].x), std::trunc(corners[i].y)));
        POINT window;
        mapper->WorldToLog(window, sheet);
        out[i] = controlcore::HeldInReach(window);
    }
    return true;
}

void CUserPolyline::Draw(CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper)
{
    // The line comes first so that the heads cover its ends.
    CUserPointFigure::Draw(pDC, projection, mapper);
    const CDrawStyle* const style = GetStyleInUse();
    if (!pDC || !m_bArrows || m_points.size() < 2 || !style)
        return;
    const COLORREF color = static_cast<COLORREF>(style->m_nLineColor);
    CPen pen(PS_SOLID, 1, color);
    CBrush brush(color);
    CPen* const oldPen = pDC->SelectObject(&pen);
    CBrush* const oldBrush = pDC->SelectObject(&brush);
    const auto arrow = [&](const CLatLong& tip, const CLatLong& tail) {
        POINT triangle[3];
        if (GetArrowPoints(tip, tail, style->m_nLineWidth, projection, mapper, triangle))
            clippedfigures::Polygon(*pDC, triangle, 3);
    };
    // Each head points outward, away from the neighbouring point; if the two coincide,
    // GetArrowPoints refuses and no head is drawn.
    if (m_nArrowPosition == apLast || m_nArrowPosition == apBoth)
        arrow(m_points[m_points.size() - 1], m_points[m_points.size() - 2]);
    if (m_nArrowPosition == apFirst || m_nArrowPosition == apBoth)
        arrow(m_points[0], m_points[1]);
    // Both must be deselected before the local pen and brush are destroyed on return.
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

void CUserCircle::Draw(CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper)
{
    if (!pDC)
        return;
    // Left unclamped, because moving one side of the box would change the ellipse's shape.
    const CRect bounds = GetWindowBounds(projection, mapper, false, 0);
    DrawWithStyle(pDC, bounds, [&] { clippedfigures::Ellipse(*pDC, bounds); });
}

BOOL CUserCircle::HitTest(POINT point, CDC*, const CKivProjection* projection, const CMapCoord* mapper,
                          int tolerance)
{
    return controlcore::OnCircleRing(point, LatLongToWindow(m_corner1, projection, mapper),
                                     LatLongToWindow(m_corner2, projection, mapper), tolerance);
}

// Distance to the ring, from inside or outside. For a box from 0 to 100 both ways, (50, 110) gives
// 60 - 50 = 10 and the centre gives 50. The radius comes from the width alone, and the halves are
// whole-number divisions.
LONG CUserCircle::GetDistance(POINT point, const CKivProjection* projection, const CMapCoord* mapper) const
{
    const CRect bounds = GetWindowBounds(projection, mapper, false, 0);
    const double mx = (bounds.left + bounds.right) / 2;
    const double my = (bounds.top + bounds.bottom) / 2;
    const double r = (bounds.right - bounds.left) / 2;
    return static_cast<LONG>(std::fabs(std::hypot(point.x - mx, point.y - my) - r));
}

void CUserRect::Draw(CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper)
{
    if (!pDC)
        return;
    const CRect bounds = GetWindowBounds(projection, mapper, false, 0);
    DrawWithStyle(pDC, bounds, [&] { clippedfigures::Rectangle(*pDC, bounds); });
}

LONG CUserRect::GetDistance(POINT point, const CKivProjection* projection, const CMapCoord* mapper) const
{
    const CRect b = GetWindowBounds(projection, mapper, false, 0);
    // The first corner is repeated so that the chain includes all four sides. In a box from 0 to
    // 100, the inner point (50, 90) is at distance 10.
    const std::vector<POINT> ring = {{b.left, b.top}, {b.left, b.bottom}, {b.right, b.bottom}, {b.right, b.top},
                                     {b.left, b.top}};
    return static_cast<LONG>(ChainDistance(point, ring));
}

} // namespace vstrnct2
