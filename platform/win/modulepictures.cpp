/*
 * Draws bitmaps and icons and loads cursors from PNG pictures in Qt's resources, chosen by module,
 * kind and number. The drawing functions make their GDI objects afresh for each call, while
 * cursors are kept in a map.
 */
#include "modulepictures.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/icon.h"
#include "platform/win/cursor.h"

#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <map>
#include <string>
#include <utility>

namespace {

// Module "main", kind "icons" and id 5 give ":/main/icons/5.png".
QString PicturePath(const char* module, const char* kind, UINT id)
{
    return QStringLiteral(":/%1/%2/%3.png").arg(QString::fromLatin1(module), QString::fromLatin1(kind)).arg(id);
}

} // namespace

BOOL DrawModuleBitmap(CDC* pDC, const char* module, UINT id, int x, int y)
{
    const QImage picture(PicturePath(module, "bitmaps", id));
    CBitmap bitmap;
    if (!pDC || picture.isNull() || !bitmap.CreateCompatibleBitmap(pDC, picture.width(), picture.height()))
        return FALSE;
    *bitmap.GetImage() = picture.convertToFormat(QImage::Format_RGB32);
    CDC memory;
    memory.CreateCompatibleDC(pDC);
    CBitmap* const old = memory.SelectObject(&bitmap);
    const BOOL copied = pDC->BitBlt(x, y, picture.width(), picture.height(), &memory, 0, 0, SRCCOPY);
    // The DC gets its former bitmap back before both objects are destroyed on return.
    memory.SelectObject(old);
    return copied;
}

BOOL DrawModuleIcon(CDC* pDC, const char* module, UINT id, int x, int y)
{
    const QImage picture(PicturePath(module, "icons", id));
    if (!pDC || picture.isNull())
        return FALSE;
    const HICON icon = CreateIconFromImage(picture);
    const BOOL drawn = pDC->DrawIconEx(x, y, icon, 0, 0, 0);
    DestroyIcon(icon);
    return drawn;
}

// Loaded cursors stay for the life of the process, as their handles do.
HCURSOR LoadModuleCursor(const char* module, UINT id)
{
    static std::map<std::pair<std::string, UINT>, HCURSOR> loaded;
    // A new key starts with a null handle. If the picture cannot be loaded the entry stays null,
    // so the next call tries again.
    HCURSOR& cursor = loaded[{module, id}];
    if (!cursor) {
        const QPixmap picture(PicturePath(module, "cursors", id));
        if (!picture.isNull())
            cursor = AddCursor(QCursor(picture, picture.width() / 2, picture.height() / 2));
    }
    return cursor;
}
