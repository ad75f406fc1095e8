#pragma once
// What the overlay tests share: a projection and mapper under which one
// thousandth of a degree is one window pixel, so that a position is
// written as the pixel it lands on, and images to draw into.

#include "support/imagecheck.h"

#include "control98/mapcoord.h"

#include "foundation/projection.h"

#include <QImage>

namespace overlaytest {

// Plain metres from 35 N, 135 E: a thousandth of a degree is one metre.
class CFlatProjection : public CKivProjection {
public:
    CDblPoint LatLongToPlane(const CLatLong& position) const override
    {
        return CDblPoint((position.longitude - 135.0) * 1000.0, (position.latitude - 35.0) * 1000.0);
    }
    CLatLong PlaneToLatLong(const CDblPoint& point) const override
    {
        return CLatLong(35.0 + point.y / 1000.0, 135.0 + point.x / 1000.0);
    }
};

constexpr int kViewSize = 200;

// One sheet millimetre a metre and a pixel; 35 N 135 E at the centre of a
// 200 x 200 view.
inline control98::CMapCoord MakeMapper()
{
    control98::CMapCoord mapper(1000.0, 1, 1.0, nullptr, nullptr);
    RECT old;
    mapper.ExchangeRect(&old, RECT{0, 0, kViewSize, kViewSize});
    return mapper;
}

// The position that lands on window pixel (x, y).
inline CLatLong At(int x, int y)
{
    return CLatLong(35.0 - (y - kViewSize / 2) / 1000.0, 135.0 + (x - kViewSize / 2) / 1000.0);
}

constexpr QRgb kBackground = 0xFFFFFFFF;

inline QImage Canvas()
{
    QImage image(kViewSize, kViewSize, QImage::Format_RGB32);
    image.fill(kBackground);
    return image;
}

inline QRgb Pixel(COLORREF color)
{
    return 0xFF000000u | (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
}

} // namespace overlaytest
