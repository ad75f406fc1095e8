#pragma once
// The program's bitmap resources, compiled in under ":/vstrn98/bitmaps/"
// by identifier, as opaque 32-bit pictures ready for a CBitmap; a null
// image when the program has no such bitmap. User-interface thread only.

#include "platform/core/wintypes.h"

#include <QtCore/QString>
#include <QtGui/QImage>

inline QImage LoadProgramBitmap(UINT nID)
{
    return QImage(QStringLiteral(":/vstrn98/bitmaps/%1").arg(nID)).convertToFormat(QImage::Format_RGB32);
}
