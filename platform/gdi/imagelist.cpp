/*
 * Keeps equally sized ARGB32 pictures and draws one by wrapping it in a temporary icon. Mask
 * pixels become transparent while a bitmap is cut up in Add, so drawing needs no mask; the blend
 * is worked out on a copy at each draw. Nothing can be stored until Create has succeeded, and
 * DeleteImageList empties the list, which puts every index out of range for drawing.
 */
#include "imagelist.h"

#include "bitmap.h"
#include "dc.h"
#include "gdiqt.h"

#include <algorithm>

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
            // White (255, 255, 255) becomes (127, 127, 191). Alpha is carried over unmixed, so
            // pixels the mask left out stay invisible in a selected image.
            line[column] = qRgba((qRed(pixel) + qRed(selection)) / 2, (qGreen(pixel) + qGreen(selection)) / 2,
                                 (qBlue(pixel) + qBlue(selection)) / 2, qAlpha(pixel));
        }
    }
    return result;
}

// A part of a bitmap with the pixels of the mask colour left out.
QImage Masked(const QImage& part, COLORREF crMask, bool masked)
{
    QImage image = part.convertToFormat(QImage::Format_ARGB32);
    if (!masked || crMask == CLR_NONE)
        return image;
    // The alpha byte is cleared here and in the comparison below, so only the colours have to
    // match.
    const QRgb key = platform::gdi::ToPixel(crMask) & 0x00FFFFFFu;
    for (int row = 0; row < image.height(); ++row) {
        auto* const line = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int column = 0; column < image.width(); ++column)
            if ((line[column] & 0x00FFFFFFu) == key)
                line[column] = 0;
    }
    return image;
}

} // namespace

BOOL CImageList::Create(int width, int height, UINT flags, int, int)
{
    // A second Create is refused until DeleteImageList. The width must be positive because Add
    // divides by it.
    if (m_bCreated || width <= 0 || height <= 0)
        return FALSE;
    m_bCreated = true;
    m_bMasked = (flags & ILC_MASK) != 0;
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

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask)
{
    if (!m_bCreated || !pbmImage || !pbmImage->IsCreated())
        return -1;
    const QImage& strip = *pbmImage->GetImage();
    // Leftover columns are dropped: a strip 100 wide in a list 32 wide gives 3 images.
    const int count = strip.width() / m_nWidth;
    if (count == 0)
        return -1;
    const int first = GetImageCount();
    for (int i = 0; i < count; ++i) {
        // A strip lower than the list leaves the rest of each image out.
        QImage image(m_nWidth, m_nHeight, QImage::Format_ARGB32);
        // A new QImage starts with undefined pixels, and the copy below writes just the rows the
        // strip has.
        image.fill(Qt::transparent);
        const QImage part = Masked(strip.copy(i * m_nWidth, 0, m_nWidth, std::min(m_nHeight, strip.height())),
                                   crMask, m_bMasked);
        for (int row = 0; row < part.height(); ++row)
            std::copy_n(reinterpret_cast<const QRgb*>(part.constScanLine(row)), m_nWidth,
                        reinterpret_cast<QRgb*>(image.scanLine(row)));
        m_images.push_back(std::move(image));
    }
    return first;
}

int CImageList::Replace(int index, HICON icon)
{
    const QImage* picture = platform::gdi::GetIconImage(icon);
    if (!m_bCreated || !picture || index < -1 || index >= GetImageCount())
        return -1;
    // Fast scaling picks whole source pixels, so no half-transparent colours arise along the
    // mask's edge.
    QImage image = picture->scaled(m_nWidth, m_nHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                       .convertToFormat(QImage::Format_ARGB32);
    if (index == -1) {
        m_images.push_back(std::move(image));
        return GetImageCount() - 1;
    }
    m_images[static_cast<size_t>(index)] = std::move(image);
    return index;
}

QImage CImageList::Picture(int index, UINT style) const
{
    // The index is not checked here; callers must have done so.
    const QImage& image = m_images[static_cast<size_t>(index)];
    return style & ILD_BLEND50 ? Blended(image) : image;
}

HICON CImageList::ExtractIcon(int index) const
{
    if (index < 0 || index >= GetImageCount())
        return 0;
    return CreateIconFromImage(Picture(index, ILD_NORMAL));
}

BOOL CImageList::Draw(CDC* pDC, int index, POINT point, UINT style)
{
    if (!pDC || index < 0 || index >= GetImageCount())
        return FALSE;
    // This icon belongs to Draw alone, so it is destroyed once drawn, whatever DrawIconEx
    // returned.
    const HICON drawn = CreateIconFromImage(Picture(index, style));
    const BOOL result = pDC->DrawIconEx(point.x, point.y, drawn, 0, 0, DI_NORMAL);
    DestroyIcon(drawn);
    return result;
}
