/*
 * Gives a bitmap object its 32-bit pixels, black or copied from a device-independent bitmap, and
 * reports the depth it was made with. The makers refuse an object that already holds an image, so
 * DeleteObject must come before a second creation. A failed creation leaves the object empty.
 */
#include "bitmap.h"

#include "packeddib.h"

#include <algorithm>

BOOL CBitmap::MakeBlack(int width, int height)
{
    if (IsCreated() || width <= 0 || height <= 0)
        return FALSE;
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return FALSE;
    image.fill(0xFF000000u);
    // The member is set only after the allocation has succeeded.
    m_image = std::move(image);
    return TRUE;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int width, int height)
{
    if (!MakeBlack(width, height))
        return FALSE;
    m_nBitsPixel = 32;
    return TRUE;
}

BOOL CBitmap::CreateDIBSection(CDC*, const BITMAPINFO* info, UINT usage)
{
    const std::optional<platform::gdi::DibLayout> layout =
        platform::gdi::ReadDibLayout(info, platform::gdi::kVouchedSize);
    if (usage != DIB_RGB_COLORS || !layout || layout->compression != BI_RGB ||
        !MakeBlack(layout->width, layout->height))
        return FALSE;
    m_nBitsPixel = layout->bitCount;
    // Eight bits give 1 << 8 = 256 black entries; deeper sections keep an empty table.
    if (m_nBitsPixel <= 8)
        m_colorTable.assign(size_t{1} << m_nBitsPixel, RGBQUAD{0, 0, 0, 0});
    return TRUE;
}

BOOL CBitmap::CreateDIBitmap(CDC*, const platform::gdi::CDibPixels& pixels)
{
    if (IsCreated())
        return FALSE;
    QImage image = pixels.ToImage();
    if (image.isNull())
        return FALSE;
    m_image = std::move(image);
    m_nBitsPixel = 32;
    return TRUE;
}

int CBitmap::GetBitmap(BITMAP* bitmap) const
{
    if (!IsCreated() || !bitmap)
        return 0;
    *bitmap = BITMAP{};
    bitmap->bmWidth = m_image.width();
    bitmap->bmHeight = m_image.height();
    // Rows are padded to 16-bit words: 5 pixels of 8 bits give (40 + 15) / 16 * 2 = 6 bytes.
    bitmap->bmWidthBytes = (m_image.width() * m_nBitsPixel + 15) / 16 * 2;
    bitmap->bmPlanes = 1;
    bitmap->bmBitsPixel = m_nBitsPixel;
    return sizeof(BITMAP);
}

UINT CBitmap::SetColorTable(UINT start, UINT count, const RGBQUAD* colors)
{
    if (!colors || start >= m_colorTable.size())
        return 0;
    // With 256 entries, start 250 and count 10 set 6.
    const UINT set = std::min<UINT>(count, static_cast<UINT>(m_colorTable.size()) - start);
    std::copy(colors, colors + set, m_colorTable.begin() + start);
    return set;
}

BOOL CBitmap::DeleteObject()
{
    const bool created = IsCreated();
    m_image = QImage();
    m_colorTable.clear();
    return created ? TRUE : FALSE;
}
