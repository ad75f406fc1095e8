#include "imagelist.h"

#include "dc.h"
#include "gdiqt.h"

namespace {

// The selection colour a blended image is mixed with: the highlight of the
// old platform's standard colour scheme.
constexpr COLORREF kSelectionColor = RGB(0, 0, 128);

QImage Blended(const QImage& image)
{
    const QRgb selection = platform::gdi::ToPixel(kSelectionColor);
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    for (int row = 0; row < result.height(); ++row) {
        auto* const line = reinterpret_cast<QRgb*>(result.scanLine(row));
        for (int column = 0; column < result.width(); ++column) {
            const QRgb pixel = line[column];
            line[column] = qRgba((qRed(pixel) + qRed(selection)) / 2, (qGreen(pixel) + qGreen(selection)) / 2,
                                 (qBlue(pixel) + qBlue(selection)) / 2, qAlpha(pixel));
        }
    }
    return result;
}

} // namespace

BOOL CImageList::Create(int width, int height, UINT, int, int)
{
    if (m_bCreated || width <= 0 || height <= 0)
        return FALSE;
    m_bCreated = true;
    m_nWidth = width;
    m_nHeight = height;
    return TRUE;
}

BOOL CImageList::DeleteImageList()
{
    const bool created = m_bCreated;
    m_bCreated = false;
    m_images.clear();
    return created ? TRUE : FALSE;
}

int CImageList::Replace(int index, HICON icon)
{
    const QImage* picture = platform::gdi::GetIconImage(icon);
    if (!m_bCreated || !picture || index < -1 || index >= GetImageCount())
        return -1;
    QImage image = picture->scaled(m_nWidth, m_nHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (index == -1) {
        m_images.push_back(std::move(image));
        return GetImageCount() - 1;
    }
    m_images[static_cast<size_t>(index)] = std::move(image);
    return index;
}

BOOL CImageList::Draw(CDC* pDC, int index, POINT point, UINT style)
{
    if (!pDC || index < 0 || index >= GetImageCount())
        return FALSE;
    const QImage& image = m_images[static_cast<size_t>(index)];
    const HICON drawn = CreateIconFromImage(style & ILD_BLEND50 ? Blended(image) : image);
    const BOOL result = pDC->DrawIconEx(point.x, point.y, drawn, 0, 0, DI_NORMAL);
    DestroyIcon(drawn);
    return result;
}
