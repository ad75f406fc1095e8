#include "planegeometry.h"

#include "angle.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

CDblPoint Minus(const CDblPoint& a, const CDblPoint& b)
{
    return CDblPoint(a.x - b.x, a.y - b.y);
}

double Cross2(const CDblPoint& a, const CDblPoint& b)
{
    return a.x * b.y - b.x * a.y;
}

double Length2(const CDblPoint& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// The determinant and both parameters of the normal equations that the two
// intersection functions share.
struct LineSolution {
    double det;
    double t1;
    double t2;
};

LineSolution SolveLines(const CDblPoint& d1, const CDblPoint& p1, const CDblPoint& d2, const CDblPoint& p2)
{
    const CDblPoint w = Minus(p2, p1);
    const double a = Dot2(d2, d1);
    const double b = Dot2(d2, d2);
    const double c = Dot2(d2, w);
    const double dd = Dot2(d1, d1);
    const double e = Dot2(d1, d2);
    const double f = Dot2(d1, w);
    const double det = (-e) * a - dd * (-b);
    return {det, (c * (-e) - f * (-b)) / det, (f * a - c * dd) / det};
}

double SegmentDistance(const CDblPoint& p0, const CDblPoint& p1, const CDblPoint& p)
{
    const CDblPoint segment = Minus(p1, p0);
    const double squared = Dot2(segment, segment);
    if (squared < 1e-6)
        return Length2(Minus(p, p0));
    double t = Dot2(Minus(p, p0), segment) / squared;
    if (t < 0.0)
        t = 0.0;
    else if (t > 1.0)
        t = 1.0;
    return Length2(Minus(p, CDblPoint(p0.x + t * segment.x, p0.y + t * segment.y)));
}

// The signed turning angle from a to b, positive to the left. Taking its
// magnitude instead sends the label ray of a clockwise ring out of the ring at
// a convex corner; with the sign the two bisector formulas below hold for
// both orientations and both kinds of corner. Collinear edges give 0 or pi.
double TurningAngle(const CDblPoint& a, const CDblPoint& b)
{
    const double lengths = Length2(a) * Length2(b);
    return std::atan2(Cross2(a, b) / lengths, Dot2(a, b) / lengths);
}

// The mean of the corners of a closed ring (its last point repeats the
// first): the label of a convex ring.
CDblPoint MeanOfCorners(const CDblPoint* points, int n)
{
    double sumX = 0.0;
    double sumY = 0.0;
    for (int i = 0; i < n - 1; ++i) {
        sumX += points[i].x;
        sumY += points[i].y;
    }
    return CDblPoint(sumX / (n - 1), sumY / (n - 1));
}

// A ring that turns both ways. Every corner counts, the one where the ring
// closes too: an L given from its inner corner turns right only there, and
// its mean lies in the notch. A straight corner between a left and a right
// turn hides neither.
bool IsConcaveRing(const CDblPoint* points, int n)
{
    if (n < 4)
        return false;
    bool left = false;
    bool right = false;
    for (int i = 0; i + 1 < n; ++i) {
        const CDblPoint& before = points[i == 0 ? n - 2 : i - 1];
        const double turn = Cross2(Minus(points[i], before), Minus(points[i + 1], points[i]));
        left = left || turn > 0.0;
        right = right || turn < 0.0;
    }
    return left && right;
}

// Halfway along the bisector ray from the second corner into the ring to
// the first edge it meets; label unchanged when it meets none.
void BisectorPoint(const CDblPoint* points, int n, CDblPoint& label)
{
    double shoelace = 0.0;
    for (int i = 0; i + 1 < n; ++i)
        shoelace += points[i].x * points[i + 1].y - points[i + 1].x * points[i].y;
    const bool clockwise = shoelace < 0.0;
    const CDblPoint a = Minus(points[1], points[0]);
    const CDblPoint b = Minus(points[2], points[1]);
    const double theta = TurningAngle(a, b);
    const double gamma = clockwise ? (-kPi - theta) / 2.0 : (kPi - theta) / 2.0;
    const CDblPoint direction(b.x * std::cos(gamma) - b.y * std::sin(gamma),
                              b.y * std::cos(gamma) + b.x * std::sin(gamma));
    // A ray through a corner meets its two edges at their very ends, where
    // rounding can put both parameters a hair outside [0, 1]: the ends are
    // given a little room. A hit taken too early only brings the label
    // nearer the corner, still inside.
    constexpr double kEndRoom = 1e-9;
    double nearest = 1e300;
    for (int j = 2; j + 1 < n; ++j) {
        double t = 0.0;
        double s = 0.0;
        IntersectLinesChecked(direction, points[1], Minus(points[j + 1], points[j]), points[j], t, s);
        // Only edges ahead of the corner: the ray's line also meets edges
        // behind it, and a label halfway to one of those lies outside.
        if (-kEndRoom <= s && s <= 1.0 + kEndRoom && t > 0.0 && t < nearest)
            nearest = t;
    }
    if (nearest < 1e300)
        label = CDblPoint(points[1].x + 0.5 * nearest * direction.x, points[1].y + 0.5 * nearest * direction.y);
}

bool InsideRing(const CDblPoint* points, int n, const CDblPoint& point)
{
    std::vector<double> xs(static_cast<size_t>(n));
    std::vector<double> ys(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        xs[i] = points[i].x;
        ys[i] = points[i].y;
    }
    return PointInPolygon(point.x, point.y, xs.data(), ys.data(), n) == 1;
}

// The middle of the largest span that a horizontal line cuts from the ring:
// each line runs through the middle of a band free of corners, so that it
// crosses the edges it meets well away from their ends, and a span counts
// by its width times its band's height, so that a sliver of a ring that
// touches itself is not taken. Label unchanged for a ring without height.
void WidestSpanMiddle(const CDblPoint* points, int n, CDblPoint& label)
{
    std::vector<double> heights;
    for (int i = 0; i + 1 < n; ++i)
        heights.push_back(points[i].y);
    std::sort(heights.begin(), heights.end());
    double best = 0.0;
    std::vector<double> crossings;
    for (size_t band = 1; band < heights.size(); ++band) {
        const double height = heights[band] - heights[band - 1];
        if (!(height > 0.0))
            continue;
        const double line = heights[band - 1] + height / 2.0;
        crossings.clear();
        for (int i = 0; i + 1 < n; ++i) {
            const CDblPoint& p = points[i];
            const CDblPoint& q = points[i + 1];
            if ((p.y < line) != (q.y < line))
                crossings.push_back(p.x + (line - p.y) * (q.x - p.x) / (q.y - p.y));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            const double size = (crossings[i + 1] - crossings[i]) * height;
            if (size > best) {
                best = size;
                label = CDblPoint((crossings[i] + crossings[i + 1]) / 2.0, line);
            }
        }
    }
}

} // namespace

double Dot2(const CDblPoint& a, const CDblPoint& b)
{
    return a.x * b.x + a.y * b.y;
}

int IsEqual(double a, double b)
{
    // b - DBL_MIN < a < b + DBL_MIN read in real arithmetic: evaluated as
    // written, b +- DBL_MIN rounds back to b for any b beyond the tiniest, and
    // 1 would not even equal itself.
    return std::fabs(a - b) < DBL_MIN ? 1 : 0;
}

void IntersectLines(const CDblPoint& d1, const CDblPoint& p1, const CDblPoint& d2, const CDblPoint& p2,
                    double& t1, double& t2)
{
    const LineSolution s = SolveLines(d1, p1, d2, p2);
    if (std::fabs(s.det) < DBL_MIN) {
        t1 = 1e10;
        t2 = 1e10;
        return;
    }
    t1 = s.t1;
    t2 = s.t2;
}

int IntersectLinesChecked(const CDblPoint& d1, const CDblPoint& p1, const CDblPoint& d2, const CDblPoint& p2,
                          double& t1, double& t2)
{
    const LineSolution s = SolveLines(d1, p1, d2, p2);
    if (-1e-10 < s.det && s.det < 1e-10) {
        t1 = 1e300;
        t2 = 2.0;
        return 1;
    }
    t1 = s.t1;
    t2 = s.t2;
    return 0;
}

int PointInPolygon(double x, double y, const double* xs, const double* ys, int n)
{
    const CDblPoint point(x, y);
    const CDblPoint ray(1.0, 0.0);
    int counter = 0;
    bool onBoundary = false;
    for (int i = 0; i + 1 < n; ++i) {
        if (xs[i] < x && xs[i + 1] < x)
            continue;
        const bool between = (ys[i] <= y && y <= ys[i + 1]) || (ys[i + 1] <= y && y <= ys[i]);
        if (!between)
            continue;
        double t = 0.0;
        double s = 0.0;
        IntersectLines(ray, point, CDblPoint(xs[i + 1] - xs[i], ys[i + 1] - ys[i]), CDblPoint(xs[i], ys[i]), t, s);
        if (0.0 <= s && s <= 1.0 && std::fabs(t) <= DBL_MIN) {
            onBoundary = true;
            break;
        }
        if (t > DBL_MIN) {
            // Crossing an edge counts two halves; passing through a corner
            // counts one half for each of its two edges, so a ray that only
            // touches a corner adds nothing.
            if (0.0 < s && s < 1.0)
                counter += y < ys[i] ? 2 : -2;
            if (IsEqual(s, 0.0))
                counter += y <= ys[i + 1] ? -1 : 1;
            if (IsEqual(s, 1.0))
                counter += y >= ys[i] ? -1 : 1;
        }
    }
    const int windings = onBoundary ? 2 : std::abs(counter / 2);
    // A ring wound round the point more than once is reported like twice.
    return windings > 2 ? 2 : windings;
}

double PolylineLength(const CDblPoint* points, int n)
{
    double length = 0.0;
    for (int i = 0; i + 1 < n; ++i)
        length += Length2(Minus(points[i + 1], points[i]));
    return length;
}

int PointAlongPolyline(const CDblPoint* points, int n, double distance, CDblPoint& point)
{
    double walked = 0.0;
    for (int i = 0; i + 1 < n; ++i) {
        const CDblPoint segment = Minus(points[i + 1], points[i]);
        const double length = Length2(segment);
        if (walked + length > distance) {
            const double fraction = (distance - walked) / length;
            point.Set(points[i].x + fraction * segment.x, points[i].y + fraction * segment.y);
            return 1;
        }
        walked += length;
    }
    return 0;
}

int IsSelfIntersecting(const CDblPoint* points, int n)
{
    for (int i = 0; i + 1 < n; ++i) {
        for (int j = i + 2; j + 1 < n; ++j) {
            double t1 = 0.0;
            double t2 = 0.0;
            IntersectLinesChecked(Minus(points[i + 1], points[i]), points[i], Minus(points[j + 1], points[j]),
                                  points[j], t1, t2);
            if (1e-6 < t1 && t1 < 0.999999 && 1e-6 < t2 && t2 < 0.999999)
                return 1;
        }
    }
    return 0;
}

int IsSimplePolygon(const CDblPoint* points, int n, double& area)
{
    if (n < 4)
        return 0;
    if (!(std::fabs(points[0].x - points[n - 1].x) < 1e-6 && std::fabs(points[0].y - points[n - 1].y) < 1e-6))
        return 0;
    if (IsSelfIntersecting(points, n))
        return 0;
    const CDblPoint& anchor = points[n - 2];
    double sum = 0.0;
    for (int k = 1; k <= n - 2; ++k)
        sum += Cross2(Minus(points[k - 1], anchor), Minus(points[k], anchor));
    const double half = std::fabs(sum) / 2.0;
    area = half >= 1e-6 ? half : 0.0;
    return 1;
}

double PointToPolylineDistance(const CDblPoint* points, int n, double x, double y, int& segment)
{
    const CDblPoint p(x, y);
    if (n < 1)
        return 0.0;
    if (n == 1) {
        segment = 0;
        return Length2(Minus(p, points[0]));
    }
    int best = 0;
    double bestDistance = SegmentDistance(points[0], points[1], p);
    for (int i = 1; i + 1 < n; ++i) {
        const double distance = SegmentDistance(points[i], points[i + 1], p);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    segment = best;
    return bestDistance;
}

void PolygonInnerPoint(const CDblPoint* points, int n, double& x, double& y)
{
    if (n < 2)
        return;
    CDblPoint label = MeanOfCorners(points, n);
    if (IsConcaveRing(points, n))
        BisectorPoint(points, n, label);
    // A first corner that is no corner, a ring that crosses itself, or
    // rounding can still leave the label outside; then the middle of the
    // largest span across the ring, which lies inside whatever the order.
    if (!InsideRing(points, n, label))
        WidestSpanMiddle(points, n, label);
    x = label.x;
    y = label.y;
}
