/*
 * Holds a figure's points in degrees, built from integer coordinates, and draws and hit tests them
 * in window pixels. Pixels are recomputed through ToLogical on each call, so a moved map needs no
 * refresh here. The point and rectangle tests look at the bounding box alone, while HitTestLine
 * and DistanceTo measure against the lines. Stored points carry the latitude in x and the
 * longitude in y, and code that turns them back into a CLatLong relies on that order.
 */
#include "userpointfigure.h"

#include "controlcore/figurehits.h"

#include "foundation/planegeometry.h"
#include "foundation/saturatedtrunc.h"

#include "platform/gdi/clippedfigures.h"
#include "platform/gdi/dc.h"
#include "platform/win/recttracker.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace control98 {

namespace {

// Input coordinates count 3600000 to the degree: 126000000 becomes 35 degrees.
constexpr double kDegreesPerUnit = 1.0 / 3600000.0;
constexpr COLORREF kSelectedColor = RGB(255, 0, 0);
constexpr LONGLONG kLeastHitSize = 4;
constexpr LONG kHitWidening = 2;

LONG SaturatedAdd(LONG value, LONG delta)
{
    // The sum is formed in 64 bits, so it cannot wrap before the clamp: INT32_MAX plus 2 stays
    // INT32_MAX.
    return static_cast<LONG>(std::clamp<LONGLONG>(LONGLONG{value} + delta, INT32_MIN, INT32_MAX));
}

// Bounds less than 4 pixels across are widened by 2 on each side, so that
// a straight horizontal or vertical line can still be hit.
CRect Widened(CRect bounds)
{
    // A horizontal line at y 50 has height 0, and an empty rectangle contains no point; widened,
    // it covers 48 to 52. The subtraction is done in 64 bits so that extreme edges cannot overflow
    // it.
    if (LONGLONG{bounds.bottom} - bounds.top < kLeastHitSize) {
        bounds.top = SaturatedAdd(bounds.top, -kHitWidening);
        bounds.bottom = SaturatedAdd(bounds.bottom, kHitWidening);
    }
    if (LONGLONG{bounds.right} - bounds.left < kLeastHitSize) {
        bounds.left = SaturatedAdd(bounds.left, -kHitWidening);
        bounds.right = SaturatedAdd(bounds.right, kHitWidening);
    }
    return bounds;
}

// Whether the point lies in the segment's box grown by the tolerance.
bool NearSegmentBox(POINT point, POINT from, POINT to, int tolerance)
{
    const LONGLONG left = LONGLONG{std::min(from.x, to.x)} - tolerance;
    const LONGLONG right = LONGLONG{std::max(from.x, to.x)} + tolerance;
    const LONGLONG top = LONGLONG{std::min(from.y, to.y)} - tolerance;
    const LONGLONG bottom = LONGLONG{std::max(from.y, to.y)} + tolerance;
    // Left and top are inclusive, right and bottom exclusive: a segment from x 10 to 20 with
    // tolerance 3 accepts 7 to 22.
    return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
}

} // namespace

std::unique_ptr<CUserPointFigure> CUserPointFigure::Create(const LONG* latitudes, const LONG* longitudes, int count)
{
    // Checked before construction, because the constructor needs at least one point to start the
    // bounds. Both arrays must hold count values.
    if (!latitudes || !longitudes || count < 1)
        return nullptr;
    return std::unique_ptr<CUserPointFigure>(new CUserPointFigure(latitudes, longitudes, count));
}

CUserPointFigure::CUserPointFigure(const LONG* latitudes, const LONG* longitudes, int count)
{
    m_points.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const CLatLong position(latitudes[i] * kDegreesPerUnit, longitudes[i] * kDegreesPerUnit);
        // The first point must set both corners; widening from the default corners could stretch
        // the box to a place the figure never touches.
        if (i == 0)
            ResetBounds(position);
        else
            WidenBounds(position);
        // Stored from the CLatLong rather than the raw input, so the point has the same folded
        // longitude as the bounds.
        m_points.emplace_back(position.latitude, position.longitude);
    }
}

// Widens the box without adding a point to the figure.
void CUserPointFigure::ExtendBounds(const CDblPoint& point) { WidenBounds(CLatLong(point.x, point.y)); }

void CUserPointFigure::ToLogical(int index, POINT* out, const CKivProjection* projection, const CMapCoord* mapper,
                                 BOOL clamp) const
{
    // A bad index leaves the output untouched, so a caller that may pass one must initialise the
    // point first.
    if (!out || index < 0 || index >= GetPointCount())
        return;
    const CDblPoint& point = GetPoint(index);
    *out = LatLongToLogical(CLatLong(point.x, point.y), projection, mapper);
    if (clamp)
        *out = POINT{ClampTo16Bits(out->x), ClampTo16Bits(out->y)};
}

void CUserPointFigure::ToLogicalAll(POINT* out, const CKivProjection* projection, const CMapCoord* mapper,
                                    BOOL clamp) const
{
    if (!out)
        return;
    // The output array needs room for GetPointCount() entries.
    for (int i = 0; i < GetPointCount(); ++i)
        ToLogical(i, &out[i], projection, mapper, clamp);
}

BOOL CUserPointFigure::HitTestPointDC(POINT point, CDC*, const CKivProjection* projection, const CMapCoord* mapper)
{
    CRect bounds;
    GetBoundsRect(&bounds, projection, mapper, FALSE, 0);
    // The whole box counts as a hit, so a point well away from a diagonal line but inside its box
    // is accepted; HitTestLine is the closer test.
    return Widened(bounds).PtInRect(point) ? TRUE : FALSE;
}

BOOL CUserPointFigure::HitTestRectDC(const RECT* rect, CDC*, const CKivProjection* projection,
                                     const CMapCoord* mapper)
{
    if (!rect)
        return FALSE;
    CRect bounds;
    GetBoundsRect(&bounds, projection, mapper, FALSE, 0);
    CRect common;
    // IntersectRect reports FALSE for an empty overlap, so without the widening a flat line could
    // never be caught by a rectangle.
    return common.IntersectRect(Widened(bounds), *rect) ? TRUE : FALSE;
}

BOOL CUserPointFigure::HitTestLine(POINT point, CDC*, const CKivProjection* projection, const CMapCoord* mapper,
                                   int tolerance)
{
    const int count = GetPointCount();
    if (count < 2)
        return FALSE;
    std::vector<POINT> points(static_cast<size_t>(count));
    ToLogicalAll(points.data(), projection, mapper, FALSE);
    // Segments join consecutive points only; the last point is not joined back to the first.
    // NearLine is called just for points already inside the segment's grown box.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        if (NearSegmentBox(point, points[i], points[i + 1], tolerance) &&
            controlcore::NearLine(point, points[i], points[i + 1], tolerance))
            return TRUE;
    }
    return FALSE;
}

int CUserPointFigure::DistanceTo(POINT point, const CKivProjection* projection, const CMapCoord* mapper) const
{
    const int count = GetPointCount();
    if (count == 0)
        return -1;
    std::vector<CDblPoint> pixels;
    pixels.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        POINT logical;
        // The index is in range here, so the uninitialised point is always filled.
        ToLogical(i, &logical, projection, mapper, FALSE);
        pixels.emplace_back(logical.x, logical.y);
    }
    // Required as an argument; its value is not used afterwards.
    int segment = 0;
    return SaturatedTrunc(PointToPolylineDistance(pixels.data(), count, point.x, point.y, segment));
}

void CUserPointFigure::DrawOutline(CDC* pDC, const POINT* points, int count)
{
    clippedfigures::Polyline(*pDC, points, count);
}

void CUserPointFigure::Draw(CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper)
{
    const int count = GetPointCount();
    if (!pDC || count == 0)
        return;
    // Unheld points: the outline is cut to what the context draws along
    // its own lines.
    std::vector<POINT> points(static_cast<size_t>(count));
    ToLogicalAll(points.data(), projection, mapper, FALSE);
    // Only the figure's own style is applied and restored here. The list's style is not applied by
    // this method, but it still supplies the pen width and the end marks below.
    CGenreStyle* const own = HasOwnStyle() ? GetOwnStyle() : nullptr;
    CGenreStyle* const style = GetStyleInUse();
    if (own)
        own->Apply(pDC);
    CPen selectedPen;
    CPen* oldPen = nullptr;
    if (IsSelected()) {
        // The tracker's frame is held to 16 bits, so that a figure reaching
        // far outside the window still frames the part in it.
        CRect bounds;
        GetBoundsRect(&bounds, projection, mapper, TRUE, 0);
        const CRectTracker tracker(&bounds, CRectTracker::solidLine | CRectTracker::hatchedBorder);
        tracker.Draw(pDC);
        // Selected after the own style is applied, so the outline is drawn in the selection colour
        // at the style's width, or 1 without a style.
        selectedPen.CreatePen(PS_SOLID, style ? style->m_nPenWidth : 1, kSelectedColor);
        oldPen = pDC->SelectObject(&selectedPen);
    }
    DrawOutline(pDC, points.data(), count);
    // Undone in reverse order: the previous pen returns before the own style is restored, and
    // before selectedPen is destroyed, since a GDI pen must not be deleted while selected.
    if (oldPen)
        pDC->SelectObject(oldPen);
    if (own)
        own->Restore(pDC);
    if (style && style->m_bVertexMarks) {
        const int size = style->m_nVertexMarkSize;
        CBrush mark(IsSelected() ? kSelectedColor : style->m_crVertexMark);
        // Only the two ends are marked; a figure of one point gets the same square twice.
        for (const POINT& end : {points.front(), points.back()}) {
            // The far edges are left and top plus the size, so odd sizes stay exact: size 5 at x
            // 100 covers 98 to 103.
            const CRect square(end.x - size / 2, end.y - size / 2, end.x - size / 2 + size, end.y - size / 2 + size);
            pDC->FillRect(&square, &mark);
        }
    }
}

} // namespace control98
