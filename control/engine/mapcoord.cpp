/*
 * Converts points, sizes and rectangles between window pixels, sheet units and plane metres. The
 * window side hangs on the anchor point of the rectangle and the sheet point shown there; the
 * plane side on the scale, the angle and the origin. Going from window to plane therefore takes
 * two calls, LogToWorld and then PlaneToWorld, and the way back WorldToPlane and then WorldToLog.
 * A change of scale or factor passes through KeepCenter, which works out the center anew from a
 * copy of the mapper taken before the change. Resolution, factor and scale are divisors here and
 * must not be 0.
 */
#include "mapcoord.h"

#include "foundation/angle.h"
#include "foundation/saturatedtrunc.h"

#include <cmath>

namespace vstrnct2 {

namespace {

// At scale 2500, 10 sheet units are 10 * 2500 * 0.001 = 25 plane metres; the constant below undoes
// this on the way back.
constexpr double kMetresPerUnit = 0.001;
constexpr double kUnitsPerKilometre = 1000.0;

// The difference is widened first, since a rectangle from -2000000000 to 2000000000 is wider than
// a LONG can hold. Halving the difference drops its fraction: 0 and 5 give 2.
LONG Middle(LONG low, LONG high)
{
    return static_cast<LONG>(low + (static_cast<LONGLONG>(high) - low) / 2);
}

// Both corners through the conversion, the smaller values first; four
// zeros for a turned mapper, whose rectangle would be no rectangle.
template <class Convert>
CDblRect& UnturnedRect(CDblRect& out, double angle, const CDblPoint& corner1, const CDblPoint& corner2,
                       Convert convert)
{
    // The test is exact, so an angle of 360 counts as turned too and yields the zeros.
    if (angle != 0.0) {
        out = CDblRect();
        return out;
    }
    CDblPoint first;
    CDblPoint second;
    convert(first, corner1);
    convert(second, corner2);
    out = CDblRect(first, second);
    return out;
}

} // namespace

CMapCoord::CMapCoord(double scale, int resolution, double factor, const double* angle, const CDblPoint* origin)
    : m_dScale(scale), m_nResolution(resolution), m_dFactor(factor)
{
    if (angle)
        m_dAngle = *angle;
    if (origin)
        m_origin = *origin;
}

double CMapCoord::SetScale(double scale)
{
    // The copy has to come before the assignment: KeepCenter needs the old value to find the plane
    // point that was on show.
    const CMapCoord before(*this);
    m_dScale = scale;
    KeepCenter(before);
    return before.m_dScale;
}

double CMapCoord::SetFactor(double factor)
{
    const CMapCoord before(*this);
    m_dFactor = factor;
    KeepCenter(before);
    return before.m_dFactor;
}

// Takes the old center to the plane with the old settings and back to the sheet with the new ones.
// With no angle and origin (0, 0), a center of (100, 0) at scale 1000 is the plane point (100, 0);
// at scale 2000 it becomes the center (50, 0). The factor plays no part in either conversion, so
// after SetFactor the center is the same but for rounding. The rectangle is not taken over from
// the other mapper.
void CMapCoord::KeepCenter(const CMapCoord& before)
{
    CDblPoint plane;
    before.PlaneToWorld(plane, before.m_center);
    CDblPoint center;
    ExchangeCenter(nullptr, WorldToPlane(center, plane));
    ExchangeAnchor(before.m_nAnchor);
}

void CMapCoord::ExchangeCenter(CDblPoint* previous, const CDblPoint& center)
{
    // The old value goes out before the new one is read, so previous must not point to the object
    // passed as center.
    if (previous)
        *previous = m_center;
    m_center = center;
}

int CMapCoord::ExchangeAnchor(int anchor)
{
    const int previous = m_nAnchor;
    m_nAnchor = anchor;
    return previous;
}

void CMapCoord::ExchangeRect(RECT* previous, const RECT& rect)
{
    if (previous)
        *previous = m_rect;
    m_rect = rect;
}

POINT& CMapCoord::GetAnchorPoint(POINT& out) const
{
    // Anchor 5 in a rectangle from (0, 0) to (800, 600) gives 5 % 3 = 2, right, and 5 / 3 = 1,
    // middle: (800, 300). ExchangeAnchor checks no range, and the default branches see to it that
    // both coordinates are set for other codes too.
    switch (m_nAnchor % 3) {
    case 0: out.x = m_rect.left; break;
    case 1: out.x = Middle(m_rect.left, m_rect.right); break;
    default: out.x = m_rect.right; break;
    }
    switch (m_nAnchor / 3) {
    case 0: out.y = m_rect.top; break;
    case 1: out.y = Middle(m_rect.top, m_rect.bottom); break;
    default: out.y = m_rect.bottom; break;
    }
    return out;
}

// The differences are taken in 64 bits: a window point far outside the
// window must not overflow.
CDblPoint& CMapCoord::LogToWorld(CDblPoint& out, const POINT& window) const
{
    POINT anchor;
    GetAnchorPoint(anchor);
    // With resolution 96 and factor 1, a point 48 pixels right of the anchor and 96 below it lies
    // 0.5 to the right of the center and 1 below it on the sheet.
    const double d = GetPixelsPerUnit();
    const double dx = static_cast<double>(static_cast<LONGLONG>(window.x) - anchor.x);
    const double dy = static_cast<double>(static_cast<LONGLONG>(anchor.y) - window.y);
    out.Set(m_center.x + dx / d, m_center.y + dy / d);
    return out;
}

CDblPoint& CMapCoord::LogToWorldSize(CDblPoint& out, const SIZE& window) const
{
    const double d = GetPixelsPerUnit();
    out.Set(window.cx / d, window.cy / d);
    return out;
}

CDblRect& CMapCoord::LogToWorldRect(CDblRect& out, const POINT& corner1, const POINT& corner2) const
{
    CDblPoint first;
    CDblPoint second;
    out = CDblRect(LogToWorld(first, corner1), LogToWorld(second, corner2));
    return out;
}

CDblRect& CMapCoord::LogToWorldRect(CDblRect& out, const RECT& window) const
{
    return LogToWorldRect(out, POINT{window.left, window.top}, POINT{window.right, window.bottom});
}

CDblPoint& CMapCoord::PlaneToWorld(CDblPoint& out, const CDblPoint& sheet) const
{
    // Turning comes before the shift, which makes the origin the pivot. At 90 degrees, scale 1000
    // and origin (0, 0), the sheet point (10, 0) lands on (0, 10).
    const double r = DegToRad(m_dAngle);
    out.Set((sheet.x * std::cos(r) - sheet.y * std::sin(r)) * m_dScale * kMetresPerUnit + m_origin.x,
            (sheet.x * std::sin(r) + sheet.y * std::cos(r)) * m_dScale * kMetresPerUnit + m_origin.y);
    return out;
}

CDblPoint& CMapCoord::WorldToPlane(CDblPoint& out, const CDblPoint& plane) const
{
    // Undoes PlaneToWorld in reverse order: the origin comes off first, then the turn by the
    // opposite angle, then the scale.
    const double u = plane.x - m_origin.x;
    const double v = plane.y - m_origin.y;
    const double q = -DegToRad(m_dAngle);
    out.Set((u * std::cos(q) - v * std::sin(q)) / m_dScale * kUnitsPerKilometre,
            (u * std::sin(q) + v * std::cos(q)) / m_dScale * kUnitsPerKilometre);
    return out;
}

CDblRect& CMapCoord::PlaneToWorldRect(CDblRect& out, const CDblPoint& sheet1, const CDblPoint& sheet2) const
{
    return UnturnedRect(out, m_dAngle, sheet1, sheet2,
                        [this](CDblPoint& to, const CDblPoint& from) { PlaneToWorld(to, from); });
}

CDblRect& CMapCoord::WorldToPlaneRect(CDblRect& out, const CDblPoint& plane1, const CDblPoint& plane2) const
{
    return UnturnedRect(out, m_dAngle, plane1, plane2,
                        [this](CDblPoint& to, const CDblPoint& from) { WorldToPlane(to, from); });
}

POINT& CMapCoord::WorldToLog(POINT& out, const CDblPoint& sheet) const
{
    POINT anchor;
    GetAnchorPoint(anchor);
    // The offset is rounded by itself, before the anchor is added, so points mirrored about the
    // anchor stay mirrored: offsets of 2.5 and -2.5 around an anchor at 400 give 403 and 397. The
    // sums below are taken in double because two large LONG values could overflow.
    const LONG vx = RoundHalfAway((sheet.x - m_center.x) * m_dFactor * m_nResolution);
    const LONG vy = RoundHalfAway((m_center.y - sheet.y) * m_dFactor * m_nResolution);
    out.x = SaturatedTrunc(static_cast<double>(anchor.x) + vx);
    out.y = SaturatedTrunc(static_cast<double>(anchor.y) + vy);
    return out;
}

SIZE& CMapCoord::WorldToLogSize(SIZE& out, const CDblPoint& sheet) const
{
    // Unlike in WorldToLog, y keeps its sign, so a positive height stays positive.
    const double d = GetPixelsPerUnit();
    out.cx = RoundHalfAway(d * sheet.x);
    out.cy = RoundHalfAway(d * sheet.y);
    return out;
}

RECT& CMapCoord::WorldToLogRect(RECT& out, const CDblPoint& lowerLeft, const CDblPoint& upperRight) const
{
    POINT low;
    POINT high;
    WorldToLog(low, lowerLeft);
    WorldToLog(high, upperRight);
    // The sheet's y runs upward and the window's downward, so the lower corner supplies the
    // bottom.
    out = RECT{low.x, high.y, high.x, low.y};
    return out;
}

} // namespace vstrnct2
