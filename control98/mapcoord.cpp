/*
 * Converts points, sizes and rectangles between world metres, sheet millimetres and window pixels.
 * World and sheet differ by scale, rotation and the world origin; sheet and pixels differ by
 * resolution, magnification, the sheet origin and the anchor point, with the y axis turned over.
 * Going from world to pixels therefore takes two calls, through the sheet. Changing scale or
 * magnification recomputes the sheet origin, while the other setters leave the remaining state
 * alone.
 */
#include "mapcoord.h"

#include "foundation/angle.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace control98 {

namespace {

constexpr int kAnchorModes = 9;
constexpr double kMetresPerMillimetre = 0.001;

// The box around the four corners of the rectangle through the conversion.
template <typename Convert>
CDblRect ConvertedBox(const CDblPoint& corner1, const CDblPoint& corner2, Convert convert)
{
    // All four corners are needed because under rotation any of them can be the outermost. The box
    // starts as the first converted corner and grows to take in the other three.
    CDblPoint first;
    convert(&first, corner1);
    CDblRect box(first, first);
    for (const CDblPoint& corner : {CDblPoint(corner2.x, corner1.y), corner2, CDblPoint(corner1.x, corner2.y)}) {
        CDblPoint converted;
        convert(&converted, corner);
        box.SetNormalized(std::min(box.left, converted.x), std::min(box.top, converted.y),
                          std::max(box.right, converted.x), std::max(box.bottom, converted.y));
    }
    return box;
}

} // namespace

CMapCoord::CMapCoord(double scale, int resolution, double magnification, const double* angle,
                     const CDblPoint* worldOrigin)
    : m_dScale(scale), m_nResolution(resolution), m_dMagnification(magnification)
{
    if (angle)
        m_dAngle = *angle;
    if (worldOrigin)
        m_worldOrigin = *worldOrigin;
}

// The mapper must already hold its new values, and before the old ones. With no rotation and a
// zero world origin, going from scale 1000 to 500 turns the sheet origin (10, 20) into world (10,
// 20) metres and then into (20, 40) millimetres.
void CMapCoord::Reanchor(const CMapCoord& before)
{
    CDblPoint world;
    before.PlaneToWorld(&world, before.m_planeOrigin);
    WorldToPlane(&m_planeOrigin, world);
}

double CMapCoord::SetScale(const double& scale)
{
    const CMapCoord before(*this);
    m_dScale = scale;
    Reanchor(before);
    return before.m_dScale;
}

double CMapCoord::SetMagnification(const double& magnification)
{
    // Magnification plays no part in the world conversion, so the sheet origin comes back the same
    // apart from rounding.
    const CMapCoord before(*this);
    m_dMagnification = magnification;
    Reanchor(before);
    return before.m_dMagnification;
}

void CMapCoord::SetPlaneOrigin(CDblPoint* old, const CDblPoint& origin)
{
    // The old value is written before the new one is read, so old and origin must be different
    // variables; ExchangeRect needs the same.
    if (old)
        *old = m_planeOrigin;
    m_planeOrigin = origin;
}

int CMapCoord::SetAnchorMode(int mode)
{
    const int previous = m_nAnchorMode;
    // The sheet origin is not recomputed, so the same sheet point then appears at the new anchor
    // and the map shifts in the window.
    if (mode >= 0 && mode < kAnchorModes)
        m_nAnchorMode = mode;
    return previous;
}

void CMapCoord::ExchangeRect(RECT* old, const RECT& rect)
{
    if (old)
        *old = m_rect;
    m_rect = rect;
}

void CMapCoord::GetAnchorPoint(POINT* out) const
{
    // Widened to 64 bits because the difference of two LONGs can overflow. Edges 0 and 5 give 2.
    const auto middle = [](LONG low, LONG high) {
        return static_cast<LONG>(low + (static_cast<LONGLONG>(high) - low) / 2);
    };
    // The remainder picks the column and the quotient the row: mode 5 is column 2, row 1, the
    // middle of the right edge.
    switch (m_nAnchorMode % 3) {
    case 0: out->x = m_rect.left; break;
    case 1: out->x = middle(m_rect.left, m_rect.right); break;
    default: out->x = m_rect.right; break;
    }
    switch (m_nAnchorMode / 3) {
    case 0: out->y = m_rect.top; break;
    case 1: out->y = middle(m_rect.top, m_rect.bottom); break;
    default: out->y = m_rect.bottom; break;
    }
}

// A positive angle turns the sheet counter-clockwise. At scale 25000 a millimetre is 25 metres, so
// with 90 degrees the sheet point (2, 0) lies 50 metres up the y axis from the world origin.
void CMapCoord::PlaneToWorld(CDblPoint* out, const CDblPoint& sheet) const
{
    const double angle = DegToRad(m_dAngle);
    const double cosine = std::cos(angle);
    const double sine = std::sin(angle);
    const double metres = m_dScale * kMetresPerMillimetre;
    out->Set((cosine * sheet.x - sine * sheet.y) * metres + m_worldOrigin.x,
             (sine * sheet.x + cosine * sheet.y) * metres + m_worldOrigin.y);
}

// Undoes PlaneToWorld in reverse order: origin off, opposite rotation, then division by the scale,
// which must not be 0.
void CMapCoord::WorldToPlane(CDblPoint* out, const CDblPoint& world) const
{
    const double angle = DegToRad(m_dAngle);
    const double cosine = std::cos(angle);
    const double sine = std::sin(angle);
    const double millimetres = 1.0 / (m_dScale * kMetresPerMillimetre);
    const double dx = world.x - m_worldOrigin.x;
    const double dy = world.y - m_worldOrigin.y;
    out->Set((cosine * dx + sine * dy) * millimetres, (cosine * dy - sine * dx) * millimetres);
}

void CMapCoord::LogToWorld(CDblPoint* out, const POINT& logical) const
{
    POINT anchor;
    GetAnchorPoint(&anchor);
    const double f = GetPixelsPerMillimetre();
    // The y difference is reversed because pixels count downward. With 4 pixels a millimetre, the
    // anchor at (100, 100) and a zero sheet origin, pixel (120, 80) gives (5, 5).
    out->Set((logical.x - anchor.x) / f + m_planeOrigin.x, (anchor.y - logical.y) / f + m_planeOrigin.y);
}

void CMapCoord::WorldToLog(POINT* out, const CDblPoint& sheet) const
{
    POINT anchor;
    GetAnchorPoint(&anchor);
    // Whole pixels from the anchor, the sum held in 32 bits as each is.
    out->x = SaturatedTrunc(static_cast<double>(RoundHalfAway((sheet.x - m_planeOrigin.x) * m_dMagnification *
                                                              m_nResolution)) + anchor.x);
    // Only the distance from the anchor is rounded. The sum is formed as a double, so a far point
    // is held at the 32-bit limit instead of wrapping.
    out->y = SaturatedTrunc(static_cast<double>(RoundHalfAway((m_planeOrigin.y - sheet.y) * m_dMagnification *
                                                              m_nResolution)) + anchor.y);
}

void CMapCoord::LogSizeToPlane(CDblPoint* out, const POINT& size) const
{
    const double f = GetPixelsPerMillimetre();
    out->Set(size.x / f, size.y / f);
}

void CMapCoord::PlaneSizeToLog(POINT* out, const CDblPoint& size) const
{
    const double f = GetPixelsPerMillimetre();
    // Half pixels move away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    out->x = RoundHalfAway(size.x * f);
    out->y = RoundHalfAway(size.y * f);
}

void CMapCoord::LogRectToPlane(CDblRect* out, const RECT& logical) const
{
    CDblPoint first;
    CDblPoint second;
    // The logical top gives the larger sheet y; the CDblRect constructor puts the two corners in
    // order.
    LogToWorld(&first, POINT{logical.left, logical.top});
    LogToWorld(&second, POINT{logical.right, logical.bottom});
    *out = CDblRect(first, second);
}

void CMapCoord::PlaneRectToLog(RECT* out, const CDblPoint& low, const CDblPoint& high) const
{
    POINT bottomLeft;
    POINT topRight;
    // The corners are not sorted, so low must really be the lower-left one, or the RECT comes out
    // inverted.
    WorldToLog(&bottomLeft, low);
    WorldToLog(&topRight, high);
    *out = RECT{bottomLeft.x, topRight.y, topRight.x, bottomLeft.y};
}

void CMapCoord::PlaneRectToWorld(CDblRect* out, const CDblPoint& corner1, const CDblPoint& corner2) const
{
    *out = ConvertedBox(corner1, corner2,
                        [this](CDblPoint* converted, const CDblPoint& corner) { PlaneToWorld(converted, corner); });
}

// Under rotation the box is larger than the turned rectangle, so converting there and back does
// not return the original.
void CMapCoord::WorldRectToPlane(CDblRect* out, const CDblPoint& corner1, const CDblPoint& corner2) const
{
    *out = ConvertedBox(corner1, corner2,
                        [this](CDblPoint* converted, const CDblPoint& corner) { WorldToPlane(converted, corner); });
}

} // namespace control98
