#pragma once
// Conversions between the old platform's geometry and colours and Qt's,
// shared by the drawing layer's sources.

#include "gditypes.h"
#include "platform/core/rect.h"

#include <QColor>
#include <QPolygon>
#include <QRect>
#include <QRegion>

#include <utility>

namespace platform::gdi {

// A rectangle whose right and bottom edges are excluded, corners put in order.
inline QRect ToQRect(LONG left, LONG top, LONG right, LONG bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    return QRect(left, top, right - left, bottom - top);
}
inline QRect ToQRect(const RECT& rect) { return ToQRect(rect.left, rect.top, rect.right, rect.bottom); }

inline QPolygon ToQPolygon(const POINT* points, int count)
{
    QPolygon polygon(count);
    for (int i = 0; i < count; ++i)
        polygon.setPoint(i, points[i].x, points[i].y);
    return polygon;
}

// The kind of a region and its bounding box (0, 0, 0, 0 when it is empty).
inline int RegionKind(const QRegion& region, RECT* box)
{
    const QRect bounds = region.boundingRect();
    if (box)
        *box = region.isEmpty() ? RECT{0, 0, 0, 0}
                                : RECT{bounds.left(), bounds.top(), bounds.left() + bounds.width(),
                                       bounds.top() + bounds.height()};
    if (region.isEmpty())
        return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// A COLORREF (0x00BBGGRR) as an opaque 32-bit pixel (0xAARRGGBB).
inline QRgb ToPixel(COLORREF color)
{
    return 0xFF000000u | (static_cast<QRgb>(GetRValue(color)) << 16) | (static_cast<QRgb>(GetGValue(color)) << 8) |
           GetBValue(color);
}

// A Qt colour as a COLORREF; its alpha is dropped.
inline COLORREF ToColorRef(const QColor& color)
{
    return RGB(static_cast<BYTE>(color.red()), static_cast<BYTE>(color.green()), static_cast<BYTE>(color.blue()));
}

} // namespace platform::gdi
