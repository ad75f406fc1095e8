/*
 * Cuts lines, polygons, ellipses and rectangles to a box somewhat larger than the context's
 * surface, then hands the remaining parts to the context's own drawing calls. The drawing
 * functions at the end take the box from DrawableBox and stop when it is empty. Lines are cut
 * segment by segment and may fall into several runs; filled figures become one ring that is cut by
 * the four edges in turn. The cutting functions hold no state and need no context.
 */
#include "clippedfigures.h"

#include "dc.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace clippedfigures {

namespace {

struct DPoint {
    double x;
    double y;
};

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
POINT Rounded(DPoint point) { return POINT{std::lround(point.x), std::lround(point.y)}; }

DPoint Between(DPoint a, DPoint b, double t) { return DPoint{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}; }

// Liang-Barsky: the part t0..t1 (0 <= t0 <= t1 <= 1) of the segment a-b
// inside the box; false when none of it is.
bool ClipSegment(DPoint a, DPoint b, const RECT& box, double& t0, double& t1)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    t0 = 0.0;
    t1 = 1.0;
    // Each edge as p t <= q, p running outward.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - box.left, box.right - a.x, a.y - box.top, box.bottom - a.y};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge, so it can never cross it; a negative q means
        // that it lies wholly on the outer side.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        // Entering edges raise t0 and leaving edges lower t1. From (0, 5) to (10, 5) with a box
        // from 2 to 8 across, the left edge gives -2 / -10 = 0.2 and the right edge 8 / 10 = 0.8.
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        // Equal values pass, so a segment that touches the box in a single point still counts as
        // inside.
        if (t0 > t1)
            return false;
    }
    return true;
}

// One Sutherland-Hodgman step: the ring cut by the half plane that inside
// tells, crossing its edge where cross finds.
template <class Inside, class Cross>
std::vector<DPoint> CutRing(const std::vector<DPoint>& ring, Inside inside, Cross cross)
{
    std::vector<DPoint> cut;
    if (ring.empty())
        return cut;
    cut.reserve(ring.size() + 4);
    // Starting from the last point treats the closing edge like the others, so the ring need not
    // repeat its first point.
    DPoint previous = ring.back();
    bool previousInside = inside(previous);
    for (const DPoint& current : ring) {
        const bool currentInside = inside(current);
        // The crossing goes in before the current point, which keeps the order around the ring. It
        // is asked for only when the two ends lie on different sides.
        if (currentInside != previousInside)
            cut.push_back(cross(previous, current));
        if (currentInside)
            cut.push_back(current);
        previous = current;
        previousInside = currentInside;
    }
    return cut;
}

std::vector<POINT> CutToBox(std::vector<DPoint> ring, const RECT& box)
{
    const auto atX = [](double x) {
        // The divisor cannot be zero, since CutRing calls this only for two points on different
        // sides of x. The crossing gets x itself rather than a computed value, so it lies exactly
        // on the edge.
        return [x](DPoint a, DPoint b) { return DPoint{x, a.y + (x - a.x) / (b.x - a.x) * (b.y - a.y)}; };
    };
    const auto atY = [](double y) {
        return [y](DPoint a, DPoint b) { return DPoint{a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x), y}; };
    };
    const double left = box.left, right = box.right, top = box.top, bottom = box.bottom;
    // Each cut works on the ring the one before it left. Rounding waits until all four are done,
    // so that no rounded point is cut again.
    ring = CutRing(ring, [&](DPoint p) { return p.x >= left; }, atX(left));
    ring = CutRing(ring, [&](DPoint p) { return p.x <= right; }, atX(right));
    ring = CutRing(ring, [&](DPoint p) { return p.y >= top; }, atY(top));
    ring = CutRing(ring, [&](DPoint p) { return p.y <= bottom; }, atY(bottom));
    std::vector<POINT> points;
    points.reserve(ring.size());
    for (const DPoint& point : ring)
        points.push_back(Rounded(point));
    return points;
}

bool Within(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

bool Meets(const RECT& a, const RECT& b)
{
    // Edges count as part of both, so rectangles that merely share an edge meet.
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

CRect Normalized(const RECT& rect)
{
    CRect normal(rect);
    normal.NormalizeRect();
    return normal;
}

LONG HeldToLong(int64_t value)
{
    return static_cast<LONG>(
        std::clamp<int64_t>(value, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

} // namespace

CRect DrawableBox(const CDC& dc)
{
    const int width = dc.GetDeviceCaps(HORZRES);
    const int height = dc.GetDeviceCaps(VERTRES);
    if (width <= 0 || height <= 0)
        return CRect();
    // The sums are made in 64 bits, so an origin near the ends of the LONG range is held there
    // instead of wrapping. A surface 800 wide with its origin at x = 100 gives a box from -16284
    // to 17284.
    const CPoint origin = dc.GetWindowOrg();
    return CRect(HeldToLong(int64_t{origin.x} - kDrawableMargin), HeldToLong(int64_t{origin.y} - kDrawableMargin),
                 HeldToLong(int64_t{origin.x} + width + kDrawableMargin),
                 HeldToLong(int64_t{origin.y} + height + kDrawableMargin));
}

std::vector<std::vector<POINT>> ClipPolyline(const POINT* points, int count, const RECT& box)
{
    std::vector<std::vector<POINT>> runs;
    std::vector<POINT> run;
    const auto endRun = [&] {
        // A lone point makes no line and is dropped. The clear also brings the vector back to a
        // known state after the move.
        if (run.size() >= 2)
            runs.push_back(std::move(run));
        run.clear();
    };
    for (int i = 1; points && i < count; ++i) {
        const POINT a = points[i - 1];
        const POINT b = points[i];
        const DPoint from{static_cast<double>(a.x), static_cast<double>(a.y)};
        const DPoint to{static_cast<double>(b.x), static_cast<double>(b.y)};
        double t0 = 0.0, t1 = 1.0;
        if (!ClipSegment(from, to, box, t0, t1)) {
            endRun();
            continue;
        }
        // A segment entering the box begins a new run.
        if (t0 > 0.0)
            endRun();
        // Only the first segment of a run adds its start; for later ones that point is already
        // there as the end of the segment before.
        if (run.empty())
            run.push_back(t0 > 0.0 ? Rounded(Between(from, to, t0)) : a);
        run.push_back(t1 < 1.0 ? Rounded(Between(from, to, t1)) : b);
        // The line leaves the box here, so whatever comes back in later must not be joined to this
        // point. A chain that goes out and returns gives two runs.
        if (t1 < 1.0)
            endRun();
    }
    endRun();
    return runs;
}

std::vector<POINT> ClipPolygon(const POINT* points, int count, const RECT& box)
{
    std::vector<DPoint> ring;
    for (int i = 0; points && i < count; ++i)
        ring.push_back(DPoint{static_cast<double>(points[i].x), static_cast<double>(points[i].y)});
    return CutToBox(std::move(ring), box);
}

std::vector<POINT> ClipEllipse(const RECT& bounds, const RECT& box)
{
    const CRect normal = Normalized(bounds);
    if (!Meets(normal, box))
        return {};
    // The ellipse a context draws in a rectangle runs through its last
    // pixels, one less than the right and bottom edges.
    const double left = normal.left, top = normal.top;
    // An empty rectangle would otherwise put the right edge left of the left one. For bounds from
    // 0 to 100 the outline runs from 0 to 99, with its centre and half width both 49.5.
    const double right = std::max<double>(left, normal.right - 1.0);
    const double bottom = std::max<double>(top, normal.bottom - 1.0);
    const DPoint centre{(left + right) / 2, (top + bottom) / 2};
    const double a = (right - left) / 2;
    const double b = (bottom - top) / 2;
    // A chord of angle s on a circle of radius r lies r s^2 / 8 inside it
    // at most: a quarter pixel gives s = sqrt(2 / r).
    constexpr double kMostSteps = 1 << 20;
    const double radius = std::max({a, b, 1.0});
    // A radius of 50 gives s = 0.2 and 2 pi / 0.2 = 31.4, so 32 points; small ellipses still get
    // 16.
    const double steps = std::clamp(std::ceil(2 * std::numbers::pi / std::sqrt(2.0 / radius)), 16.0, kMostSteps);
    const int count = static_cast<int>(steps);
    std::vector<DPoint> ring;
    ring.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double angle = 2 * std::numbers::pi * i / count;
        ring.push_back(DPoint{centre.x + a * std::cos(angle), centre.y + b * std::sin(angle)});
    }
    return CutToBox(std::move(ring), box);
}

void Polyline(CDC& dc, const POINT* points, int count)
{
    const CRect box = DrawableBox(dc);
    if (box.IsRectEmpty())
        return;
    for (const std::vector<POINT>& run : ClipPolyline(points, count, box))
        dc.Polyline(run.data(), static_cast<int>(run.size()));
}

void Polygon(CDC& dc, const POINT* points, int count)
{
    const CRect box = DrawableBox(dc);
    if (box.IsRectEmpty() || count < 2)
        return;
    const std::vector<POINT> ring = ClipPolygon(points, count, box);
    if (ring.size() >= 2)
        dc.Polygon(ring.data(), static_cast<int>(ring.size()));
}

void Ellipse(CDC& dc, const RECT& bounds)
{
    const CRect box = DrawableBox(dc);
    if (box.IsRectEmpty())
        return;
    // An ellipse that needs no cutting goes to the context as it is; only one that reaches beyond
    // the box is drawn as a polygon.
    if (Within(Normalized(bounds), box)) {
        dc.Ellipse(&bounds);
        return;
    }
    const std::vector<POINT> ring = ClipEllipse(bounds, box);
    if (ring.size() >= 2)
        dc.Polygon(ring.data(), static_cast<int>(ring.size()));
}

void Rectangle(CDC& dc, const RECT& bounds)
{
    const CRect box = DrawableBox(dc);
    const CRect normal = Normalized(bounds);
    // A rectangle wholly outside has to be turned away before the clamping, which would flatten it
    // onto an edge of the box and still draw it. One that reaches from -100000 to 50 keeps 50 and
    // has its left edge held at the box's, outside the surface.
    if (box.IsRectEmpty() || !Meets(normal, box))
        return;
    // An upright rectangle's part in the box is its edges held in the box.
    const CRect part(std::clamp(normal.left, box.left, box.right), std::clamp(normal.top, box.top, box.bottom),
                     std::clamp(normal.right, box.left, box.right), std::clamp(normal.bottom, box.top, box.bottom));
    dc.Rectangle(&part);
}

} // namespace clippedfigures
