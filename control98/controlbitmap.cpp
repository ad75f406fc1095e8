#include "controlbitmap.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"

#include <QImage>
#include <QString>

namespace control98 {

BOOL DrawControlBitmap(CDC* pDC, UINT id, int x, int y)
{
    const QImage picture(QStringLiteral(":/vstrn98ocx/bitmaps/%1.png").arg(id));
    CBitmap bitmap;
    if (!pDC || picture.isNull() || !bitmap.CreateCompatibleBitmap(pDC, picture.width(), picture.height()))
        return FALSE;
    *bitmap.GetImage() = picture.convertToFormat(QImage::Format_RGB32);
    CDC memory;
    memory.CreateCompatibleDC(pDC);
    CBitmap* const old = memory.SelectObject(&bitmap);
    const BOOL copied = pDC->BitBlt(x, y, picture.width(), picture.height(), &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
    return copied;
}

} // namespace control98
