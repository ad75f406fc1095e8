#pragma once
// Checking a figure drawn over a picture against the true figure: the same
// points drawn by QPainter with floating-point coordinates into images of
// their own (the outline one pixel wide, the inside filled). Pixels count
// as on the true figure within 2 pixels of it.

#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace figurecheck {

inline constexpr int kNear = 2;

// The true figure: its outline and its inside (empty for a line).
struct TrueFigure {
    QImage outline;
    QImage inside;
};

inline QImage Blank(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// A chain of points; closed, with its inside.
inline TrueFigure Chain(QSize size, const QPolygonF& points, bool closed)
{
    TrueFigure figure{Blank(size), Blank(size)};
    QPainter outline(&figure.outline);
    outline.setPen(QPen(Qt::black, 0));
    if (closed)
        outline.drawPolygon(points);
    else
        outline.drawPolyline(points);
    if (closed) {
        QPainter inside(&figure.inside);
        inside.setPen(Qt::NoPen);
        inside.setBrush(Qt::black);
        inside.drawPolygon(points, Qt::OddEvenFill);
    }
    return figure;
}

// The ellipse inside the rectangle through its last pixels, as a device
// context draws it: points of its true outline a tenth of a pixel apart
// near the image and sparser (still within a hundredth of a pixel of it)
// away from it, as a closed chain; a far ellipse's arcs bent into Bezier
// curves would stray by many pixels.
inline TrueFigure Ellipse(QSize size, QRect bounds)
{
    const double cx = (bounds.left() + bounds.right()) / 2.0, cy = (bounds.top() + bounds.bottom()) / 2.0;
    const double a = (bounds.right() - bounds.left()) / 2.0, b = (bounds.bottom() - bounds.top()) / 2.0;
    const int count = static_cast<int>(std::ceil(2 * std::numbers::pi * std::max({a, b, 1.0}) / 0.1));
    const int stride = std::max(1, count / 100000);
    const QRectF near = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(-50, -50, 50, 50);
    const auto at = [&](int i) {
        const double angle = 2 * std::numbers::pi * i / count;
        return QPointF(cx + a * std::cos(angle), cy + b * std::sin(angle));
    };
    QPolygonF ring;
    for (int i = 0; i < count; ++i)
        if (i % stride == 0 || near.contains(at(i - 1)) || near.contains(at(i)) || near.contains(at(i + 1)))
            ring << at(i);
    return Chain(size, ring, true);
}

// Marks of the pixels of a set, grown by kNear pixels each way.
inline std::vector<bool> Near(const QImage& image, auto inSet)
{
    const int width = image.width(), height = image.height();
    std::vector<bool> on(static_cast<size_t>(width * height), false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (inSet(image.pixel(x, y)))
                for (int v = std::max(0, y - kNear); v <= std::min(height - 1, y + kNear); ++v)
                    for (int u = std::max(0, x - kNear); u <= std::min(width - 1, x + kNear); ++u)
                        on[static_cast<size_t>(v * width + u)] = true;
    return on;
}

// What differs from the true figure within the area of the images.
struct Differences {
    int stray = 0;     // drawn pixels off the true figure
    int missing = 0;   // pixels of the true outline with no line pixel near
    int unfilled = 0;  // pixels well inside the true figure not in the fill colour
    int shown = 0;     // pixels of the true outline in the area
};

// before and after: the picture without and with the figure; line and
// fill: the colours it is drawn in (fill unused for a line).
inline Differences Compare(const QImage& before, const QImage& after, const TrueFigure& truth, QRgb line, QRgb fill,
                           QRect area)
{
    const auto marked = [](QRgb pixel) { return qGray(pixel) < 128; };
    const int width = after.width();
    const std::vector<bool> nearOutline = Near(truth.outline, marked);
    const std::vector<bool> nearInside = Near(truth.inside, marked);
    const std::vector<bool> nearLine = Near(after, [line](QRgb pixel) { return pixel == line; });
    Differences d;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const size_t at = static_cast<size_t>(y * width + x);
            if (after.pixel(x, y) != before.pixel(x, y) && !nearOutline[at] && !nearInside[at])
                ++d.stray;
            if (marked(truth.outline.pixel(x, y))) {
                ++d.shown;
                d.missing += nearLine[at] ? 0 : 1;
            }
            if (marked(truth.inside.pixel(x, y)) && !nearOutline[at] && after.pixel(x, y) != fill)
                ++d.unfilled;
        }
    return d;
}

} // namespace figurecheck
