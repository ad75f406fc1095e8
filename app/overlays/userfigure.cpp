/*
 * Keeps a figure as latitude and longitude points with their bounds, and converts them to window
 * pixels anew when drawing, invalidating and hit testing, so map scrolling and scaling leave the
 * stored data alone. Points enter through AddPoint, which widens the bounds; removal goes through
 * Recalc, because widening cannot shrink them. Draw, Invalidate and the frame share
 * GetWindowBounds, while outlines and arrowheads start from the points themselves. Loading takes
 * the stored bounds first and then adds the points to them. The script variant runs the base step
 * first in both Serialize and Draw, then handles its arrows.
 */
#include "userfigure.h"

#include "mapshape.h"

#include "app/map/kivmap.h"
#include "foundation/arcmsec.h"
#include "platform/core/archive.h"
#include "platform/gdi/clippedfigures.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobject.h"
#include "platform/gdi/rgn.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr COLORREF kHighlightPen = 0x0000FF;
constexpr COLORREF kLabelFrame = 0xEC3F13;
// A last point this near the first (pixels, both ways, exclusive) closes
// an area.
constexpr int kClosingSnap = 10;

CPoint Clamped(CPoint point, LONG low, LONG high)
{
    return CPoint(std::clamp(point.x, low, high), std::clamp(point.y, low, high));
}

void Circle(CDC* pDC, POINT centre, int nRadius)
{
    const CRect bounds(centre.x - nRadius, centre.y - nRadius, centre.x + nRadius, centre.y + nRadius);
    clippedfigures::Ellipse(*pDC, bounds);
}

// Whether the point lies within the tolerance of the segment a-b, measured
// across it (integer arithmetic, truncated toward zero). Coinciding ends
// measure the distance to that point instead of dividing by zero.
bool NearSegment(CPoint point, CPoint a, CPoint b, int nTolerance)
{
    const std::int64_t dx = b.x - a.x, dy = b.y - a.y;
    const std::int64_t tolerance2 = static_cast<std::int64_t>(nTolerance) * nTolerance;
    if (dx == 0 && dy == 0) {
        const std::int64_t ex = point.x - a.x, ey = point.y - a.y;
        return ex * ex + ey * ey < tolerance2;
    }
    const std::int64_t length2 = dx * dx + dy * dy;
    // k is the cross product of the segment with the vector from a to the point, and (px, py) the
    // perpendicular offset from the line. With a (0,0), b (10,0) and point (5,3), k = -30, px = 0
    // and py = 3, a hit for tolerance 4 but not for 3. The measure is to the endless line, so the
    // caller must bound the ends.
    const std::int64_t k = (point.x - a.x) * dy - (point.y - a.y) * dx;
    const std::int64_t px = k * dy / length2, py = -k * dx / length2;
    return px * px + py * py < tolerance2;
}

} // namespace

// The new object starts without bounds, so those Assign builds fit the copied points exactly. The
// highlight colour has to be copied here because Assign leaves it alone.
CUserFigure::CUserFigure(const CUserFigure& other) : CMapObject()
{
    m_bHighlighted = other.IsHighlighted();
    m_crHighlight = other.m_crHighlight;
    Assign(other);
}

void CUserFigure::Assign(const CUserFigure& other)
{
    m_bHighlighted = other.IsHighlighted();
    // Clearing the points leaves this figure's old bounds in place, and AddPoint can then only
    // widen them. The other figure must be a different object, as its points are read after the
    // clearing.
    m_points.clear();
    for (const CLatLong& position : other.m_points)
        AddPoint(position);
    m_nKind = other.m_nKind;
    m_bVisible = other.m_bVisible;
    m_crLine = other.m_crLine;
    m_nLineWidth = other.m_nLineWidth;
    m_nPenStyle = other.m_nPenStyle;
    m_crFill = other.m_crFill;
    m_bFill = other.m_bFill;
    m_crHatch = other.m_crHatch;
    m_bHatch = other.m_bHatch;
    m_nHatchStyle = other.m_nHatchStyle;
    m_strName = other.m_strName;
    m_bLabel = other.m_bLabel;
    m_nLabelLatitude = other.m_nLabelLatitude;
    m_nLabelLongitude = other.m_nLabelLongitude;
    m_bFrame = other.m_bFrame;
    m_bVertex = other.m_bVertex;
}

void CUserFigure::Widen(const CLatLong& position)
{
    LONG latitude = 0, longitude = 0;
    LatLongToMsec(position, &latitude, &longitude);
    // The first point sets both ends of each range; taking the minimum against the initial zeros
    // would stretch a figure at 35 degrees north down to the equator.
    if (!m_bBoundsSet) {
        m_nSouth = m_nNorth = latitude;
        m_nWest = m_nEast = longitude;
        m_bBoundsSet = true;
        return;
    }
    m_nSouth = std::min(m_nSouth, latitude);
    m_nWest = std::min(m_nWest, longitude);
    m_nNorth = std::max(m_nNorth, latitude);
    m_nEast = std::max(m_nEast, longitude);
}

int CUserFigure::AddPoint(const CLatLong& position)
{
    // Valid indices run from 0 to 998, so a return of 999 tells the caller that the figure was
    // full.
    if (GetPointCount() >= kMaxPoints)
        return GetPointCount();
    m_points.emplace_back(position.latitude, position.longitude);
    Widen(m_points.back());
    return GetPointCount() - 1;
}

int CUserFigure::RemoveLastPoint()
{
    if (m_points.empty())
        return 0;
    m_points.pop_back();
    return Recalc();
}

void CUserFigure::GetPoint(int nIndex, CLatLong& position) const
{
    const CLatLong& point = m_points.at(static_cast<size_t>(nIndex));
    position = CLatLong(point.latitude, point.longitude);
}

int CUserFigure::Recalc()
{
    m_nSouth = m_nWest = m_nNorth = m_nEast = 0;
    m_bBoundsSet = false;
    for (const CLatLong& position : m_points)
        Widen(position);
    return m_points.empty() ? 0 : 1;
}

int CUserFigure::SetVisible(int bVisible)
{
    const int old = m_bVisible;
    // Stored as given: Draw tests for exactly 1, so another nonzero value hides the figure.
    m_bVisible = bVisible;
    return old;
}

void CUserFigure::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // This order and the LONG and DWORD casts are the file format, so loading must read the
        // same sequence. The frame, vertex and highlight flags are not part of the record and keep
        // their values on loading.
        ar << LONG(m_nKind) << LONG(m_bVisible) << m_strName << DWORD(m_crLine) << LONG(m_nLineWidth)
           << LONG(m_nPenStyle) << DWORD(m_crFill) << LONG(m_bFill) << DWORD(m_crHatch) << LONG(m_bHatch)
           << LONG(m_nHatchStyle) << LONG(m_bLabel) << m_nLabelLatitude << m_nLabelLongitude << m_nSouth
           << m_nWest << m_nNorth << m_nEast << LONG(GetPointCount());
        for (const CLatLong& position : m_points)
            ar << position.latitude << position.longitude;
        return;
    }
    LONG kind = 0, visible = 0, lineWidth = 0, penStyle = 0, fill = 0, hatch = 0, hatchStyle = 0, label = 0;
    DWORD line = 0, fillColour = 0, hatchColour = 0;
    ar >> kind >> visible >> m_strName >> line >> lineWidth >> penStyle >> fillColour >> fill >> hatchColour >>
        hatch >> hatchStyle >> label >> m_nLabelLatitude >> m_nLabelLongitude >> m_nSouth >> m_nWest >> m_nNorth >>
        m_nEast;
    m_nKind = kind;
    m_bVisible = visible;
    m_crLine = line;
    m_nLineWidth = lineWidth;
    m_nPenStyle = penStyle;
    m_crFill = fillColour;
    m_bFill = fill;
    m_crHatch = hatchColour;
    m_bHatch = hatch;
    m_nHatchStyle = hatchStyle;
    m_bLabel = label;
    // Stored bounds are widened by the points that follow; four zeros are
    // what a figure without points stores.
    m_bBoundsSet = m_nSouth != 0 || m_nWest != 0 || m_nNorth != 0 || m_nEast != 0;
    LONG count = 0;
    ar >> count;
    m_points.clear();
    // Points beyond the limit are read and dropped; a short file ends the
    // loop with the archive's exception.
    for (LONG i = 0; i < count; ++i) {
        double latitude = 0.0, longitude = 0.0;
        // Pairs past the limit must still be consumed, or what follows the points, such as the
        // arrow fields of CScriptFigure, would be read from the wrong place.
        ar >> latitude >> longitude;
        AddPoint(CLatLong(latitude, longitude));
    }
}

CRect CUserFigure::GetWindowBounds(CKivMap* pMap)
{
    LONG x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    pMap->GetLogPoint(m_nSouth, m_nWest, &x1, &y1);
    pMap->GetLogPoint(m_nNorth, m_nEast, &x2, &y2);
    CRect bounds(Clamped(CPoint(x1, y2), -10000, 10000), Clamped(CPoint(x2, y1), -10000, 10000));
    bounds.NormalizeRect();
    // IntersectRect counts a rectangle without width or height as empty, so a level line or a
    // single point would never pass the window test in Draw.
    if (bounds.left == bounds.right)
        ++bounds.right;
    if (bounds.top == bounds.bottom)
        ++bounds.bottom;
    m_tracker.m_rect = bounds;
    m_tracker.m_nStyle = CRectTracker::solidLine;
    return bounds;
}

std::vector<POINT> CUserFigure::DrawnPoints(CKivMap* pMap) const
{
    std::vector<POINT> points;
    for (const CLatLong& position : m_points) {
        const CPoint point = FigureWindowPoint(pMap, position);
        if (points.empty() || point != CPoint(points.back()))
            points.push_back(point);
    }
    return points;
}

void CUserFigure::Draw(CDC* pDC, CKivMap* pMap)
{
    if (m_bVisible != 1)
        return;
    CPen pen;
    if (IsHighlighted())
        pen.CreatePen(PS_SOLID, m_nLineWidth, kHighlightPen);
    else
        pen.CreatePen(m_nPenStyle, m_nLineWidth, m_crLine);
    CPen* const oldPen = pDC->SelectObject(&pen);
    const int oldMode = pDC->SetROP2(R2_COPYPEN);
    const int oldBkMode = pDC->SetBkMode(m_bFill ? OPAQUE : TRANSPARENT);

    std::vector<POINT> points = DrawnPoints(pMap);
    if (m_bVertex)
        for (const POINT& point : points)
            Circle(pDC, point, m_nLineWidth);

    const CRect bounds = GetWindowBounds(pMap);
    CBrush brush;
    const CPoint oldOrigin = pDC->GetBrushOrg();
    if (m_bHatch) {
        brush.CreateHatchBrush(m_nHatchStyle, m_crHatch);
        // The hatch begins at the figure's centre, so that it moves with
        // the figure when the map scrolls.
        const CPoint centre = bounds.CenterPoint();
        // Hatch patterns repeat every 8 pixels, so only the remainder matters: a centre of (203,
        // 100) sets the origin (3, 4).
        pDC->SetBrushOrg(centre.x % 8, centre.y % 8);
    } else {
        brush.CreateSolidBrush(m_crFill);
    }
    CBrush* const oldBrush = pDC->SelectObject(&brush);

    CRect client;
    pMap->GetClientRect(&client);
    CRect common;
    if (common.IntersectRect(bounds, client) && !points.empty()) {
        // The snap closes what is drawn only: at a scale where the whole
        // area spans a few pixels every point is near the first, and
        // taking the snap into the points would lose the last one for good.
        const bool closed = SnapsShut(points);
        POINT& last = points.back();
        if (closed)
            last = points.front();
        if (m_bVertex)
            Circle(pDC, last, m_nLineWidth);
        const int count = static_cast<int>(points.size());
        // An unfilled closed area goes through Polyline; its last point now equals the first, so
        // the outline still meets. An area that does not snap shut is drawn as an open line
        // without fill.
        if (closed && (m_bFill || m_bHatch))
            clippedfigures::Polygon(*pDC, points.data(), count);
        else
            clippedfigures::Polyline(*pDC, points.data(), count);
    }
    // The old objects go back before pen and brush are destroyed at the end of the method, since
    // GDI must not delete an object still selected. The label and frame come after this and are
    // drawn even when the figure itself misses the window.
    pDC->SelectObject(oldBrush);
    pDC->SetBrushOrg(oldOrigin.x, oldOrigin.y);
    pDC->SetBkMode(oldBkMode);
    pDC->SetROP2(oldMode);
    pDC->SelectObject(oldPen);

    if (m_bLabel)
        DrawLabel(pDC, pMap);
    if (m_bFrame == 1)
        DrawFrame(pDC, pMap);
}

bool CUserFigure::SnapsShut(const std::vector<POINT>& drawn) const
{
    if (m_nKind != kArea || drawn.size() < 3)
        return false;
    const POINT& first = drawn.front();
    const POINT& last = drawn.back();
    // With the first point at (100, 100), a last point at (109, 91) closes the area and one at
    // (110, 100) does not.
    return std::abs(last.x - first.x) < kClosingSnap && std::abs(last.y - first.y) < kClosingSnap;
}

BOOL CUserFigure::SnapShut(CKivMap* pMap)
{
    if (!pMap || !SnapsShut(DrawnPoints(pMap)))
        return FALSE;
    // Dropping repeats in DrawnPoints does not change the last window position, so its test speaks
    // for m_points.back(). The bounds still cover the replaced position until Recalc.
    m_points.back() = m_points.front();
    return TRUE;
}

void CUserFigure::DrawLabel(CDC* pDC, CKivMap* pMap) const
{
    CMapShape label;
    label.SetText(m_strName);
    label.SetPosition(MsecToLatLong(m_nLabelLatitude, m_nLabelLongitude));
    label.m_crFrame = kLabelFrame;
    label.Draw(pDC, pMap);
}

void CUserFigure::DrawFrame(CDC* pDC, CKivMap* pMap)
{
    const CRect bounds = GetWindowBounds(pMap);
    const POINT frame[5] = {{bounds.left, bounds.top},
                            {bounds.right, bounds.top},
                            {bounds.right, bounds.bottom},
                            {bounds.left, bounds.bottom},
                            {bounds.left, bounds.top}};
    CPen black(PS_SOLID, 1, 0);
    CPen* const oldPen = pDC->SelectObject(&black);
    pDC->Polyline(frame, 5);
    pDC->SelectObject(oldPen);
}

void CUserFigure::Invalidate(CWnd* pWnd, CKivMap* pMap)
{
    // The rectangle reflects the present bounds, so moving a figure takes one call before the
    // change for the old place and one after it for the new.
    const CRect bounds = GetWindowBounds(pMap);
    pWnd->InvalidateRect(&bounds, FALSE);
}

BOOL CUserFigure::HitTestExact(CPoint point, int, CKivMap* pMap, int nTolerance)
{
    CRect client;
    pMap->GetClientRect(&client);
    // Points far off the window are cut to it along their lines, so that
    // what is tested near the window is the true figure there (and a
    // region is never built for a polygon thousands of pixels across,
    // which takes seconds, or past 16 bits, which comes out empty).
    CRect cut = client;
    // The extra pixel keeps edges and ends made by the cutting outside the window grown by the
    // tolerance, where they cannot be mistaken for parts of the figure.
    cut.InflateRect(nTolerance + 1, nTolerance + 1);
    if (m_nKind == kArea) {
        std::vector<POINT> vertices;
        for (const CLatLong& position : m_points)
            vertices.push_back(FigureWindowPoint(pMap, position));
        const std::vector<POINT> polygon =
            clippedfigures::ClipPolygon(vertices.data(), static_cast<int>(vertices.size()), cut);
        CRgn region;
        // The region closes the polygon itself, so an area not drawn shut is still hit inside.
        // ALTERNATE leaves out parts that the outline encloses twice. If no region can be made,
        // the result is FALSE.
        return region.CreatePolygonRgn(polygon.data(), static_cast<int>(polygon.size()), ALTERNATE) &&
               region.GetRegion().contains(QPoint(point.x, point.y));
    }
    if (m_nKind != kLine || m_points.size() < 2)
        return FALSE;
    client.InflateRect(nTolerance, nTolerance);
    for (size_t i = 0; i + 1 < m_points.size(); ++i) {
        const POINT ends[2] = {FigureWindowPoint(pMap, m_points[i]), FigureWindowPoint(pMap, m_points[i + 1])};
        const std::vector<std::vector<POINT>> part = clippedfigures::ClipPolyline(ends, 2, cut);
        if (part.empty())
            continue;
        const CPoint a = part.front().front();
        const CPoint b = part.front().back();
        CRect segment(a, b);
        segment.NormalizeRect();
        // The segment's end pixels count, so that a level or upright
        // segment meets the window too.
        CRect reach(segment.left, segment.top, segment.right + 1, segment.bottom + 1);
        CRect common;
        if (!common.IntersectRect(reach, client))
            continue;
        segment.InflateRect(nTolerance, nTolerance);
        // The grown rectangle limits the ends that NearSegment leaves open. For (100,50) to
        // (200,50) and tolerance 4, (150,53) hits, while (210,50) lies on the extended line but
        // outside the rectangle.
        if (segment.PtInRect(point) && NearSegment(point, a, b, nTolerance))
            return TRUE;
    }
    return FALSE;
}

// ---------------------------------------------------------------------------

void CScriptFigure::Serialize(CArchive& ar)
{
    // The two arrow LONGs follow the points, so a record read by the wrong class leaves the
    // archive out of step for the next one.
    CUserFigure::Serialize(ar);
    if (ar.IsStoring()) {
        ar << LONG(m_bArrow) << LONG(m_nArrowMode);
        return;
    }
    LONG arrow = 0, mode = 0;
    ar >> arrow >> mode;
    m_bArrow = arrow;
    m_nArrowMode = mode;
}

void CScriptFigure::Draw(CDC* pDC, CKivMap* pMap)
{
    CUserFigure::Draw(pDC, pMap);
    const int count = GetPointCount();
    if (m_bVisible != 1 || !m_bArrow || count < 2)
        return;
    CLatLong first, second, beforeLast, last;
    GetPoint(0, first);
    GetPoint(1, second);
    GetPoint(count - 2, beforeLast);
    GetPoint(count - 1, last);
    if (m_nArrowMode == kArrowAtLast || m_nArrowMode == kArrowAtBoth)
        DrawArrowhead(pDC, pMap, beforeLast, last);
    if (m_nArrowMode == kArrowAtFirst || m_nArrowMode == kArrowAtBoth)
        DrawArrowhead(pDC, pMap, second, first);
}

void CScriptFigure::DrawArrowhead(CDC* pDC, CKivMap* pMap, const CLatLong& tail, const CLatLong& tip) const
{
    const CPoint from = FigureWindowPoint(pMap, tail);
    const CPoint to = FigureWindowPoint(pMap, tip);
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    // Ends on one window point give no direction: no head.
    if (length == 0.0)
        return;
    const double ux = dx / length, uy = dy / length;
    const double nx = -uy, ny = ux;
    const double w = m_nLineWidth;
    // Gives a point measured from the tip along the line and across it. For width 2 and a line
    // from (0,0) to (100,0) the head is (104,0), (80,5), (80,-5), so it reaches 4 pixels past the
    // end point.
    const auto at = [&](double along, double across) {
        return POINT{static_cast<LONG>(to.x + along * ux + across * nx),
                     static_cast<LONG>(to.y + along * uy + across * ny)};
    };
    const POINT head[3] = {at(2 * w, 0), at(-10 * w, 2.5 * w), at(-10 * w, -2.5 * w)};
    CPen pen(PS_SOLID, 1, m_crLine);
    CBrush brush(m_crLine);
    CPen* const oldPen = pDC->SelectObject(&pen);
    CBrush* const oldBrush = pDC->SelectObject(&brush);
    clippedfigures::Polygon(*pDC, head, 3);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}
