#include "icon.h"

#include "platform/core/handletable.h"

#include <QImage>

namespace {

CHandleTable<QImage>& IconTable()
{
    static CHandleTable<QImage> table;
    return table;
}

} // namespace

HICON CreateIconFromImage(const QImage& image)
{
    if (image.isNull())
        return 0;
    return IconTable().Add(new QImage(image.convertToFormat(QImage::Format_ARGB32)));
}

BOOL DestroyIcon(HICON icon)
{
    QImage* const image = IconTable().Lookup(icon);
    if (!image)
        return FALSE;
    IconTable().Remove(icon);
    delete image;
    return TRUE;
}

namespace platform::gdi {

const QImage* GetIconImage(HICON icon) { return IconTable().Lookup(icon); }

} // namespace platform::gdi
