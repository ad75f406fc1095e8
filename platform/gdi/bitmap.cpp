#include "bitmap.h"

#include <cstdlib>

BOOL CBitmap::MakeBlack(int width, int height)
{
    if (IsCreated() || width <= 0 || height <= 0)
        return FALSE;
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return FALSE;
    image.fill(0xFF000000u);
    m_image = std::move(image);
    return TRUE;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int width, int height)
{
    return MakeBlack(width, height);
}

BOOL CBitmap::CreateDIBSection(CDC*, const BITMAPINFO* info, UINT usage)
{
    if (!info || usage != DIB_RGB_COLORS || info->bmiHeader.biCompression != BI_RGB ||
        info->bmiHeader.biHeight == LONG{-2147483647 - 1})
        return FALSE;
    return MakeBlack(info->bmiHeader.biWidth, std::abs(info->bmiHeader.biHeight));
}

BOOL CBitmap::DeleteObject()
{
    const bool created = IsCreated();
    m_image = QImage();
    return created ? TRUE : FALSE;
}
