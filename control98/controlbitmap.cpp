#include "controlbitmap.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/icon.h"
#include "platform/win/cursor.h"

#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <map>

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

BOOL DrawControlIcon(CDC* pDC, UINT id, int x, int y)
{
    const QImage picture(QStringLiteral(":/vstrn98ocx/icons/%1.png").arg(id));
    if (!pDC || picture.isNull())
        return FALSE;
    const HICON icon = CreateIconFromImage(picture);
    const BOOL drawn = pDC->DrawIconEx(x, y, icon, 0, 0, 0);
    DestroyIcon(icon);
    return drawn;
}

// Loaded cursors stay for the life of the process, as their handles do.
HCURSOR LoadControlCursor(UINT id)
{
    static std::map<UINT, HCURSOR> loaded;
    HCURSOR& cursor = loaded[id];
    if (!cursor) {
        const QPixmap picture(QStringLiteral(":/vstrn98ocx/cursors/%1.png").arg(id));
        if (!picture.isNull())
            cursor = AddCursor(QCursor(picture, picture.width() / 2, picture.height() / 2));
    }
    return cursor;
}

} // namespace control98
