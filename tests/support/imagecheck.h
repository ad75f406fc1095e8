#pragma once
// Reading drawn images in the drawing tests: where a colour lies, and the
// image written next to the test when a check fails.

#include <QImage>
#include <QRect>

#include <string>

// The smallest rectangle around every pixel of the colour; null when none is.
inline QRect BoundsOf(const QImage& image, QRgb color)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == color)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

inline int CountOf(const QImage& image, QRgb color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == color ? 1 : 0;
    return count;
}

// How many pixels of two images of one size differ.
inline int DifferingPixels(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return count;
}

// Keeps the image of a failed check, named after the test, for a look.
inline std::string SavedAs(const QImage& image, const std::string& name)
{
    const std::string path = "/tmp/kiv-" + name + ".png";
    image.save(QString::fromStdString(path));
    return "image written to " + path;
}
