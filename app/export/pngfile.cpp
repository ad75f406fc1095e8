#include "pngfile.h"

#include "app/overlays/dibfile.h"

#include <QtCore/QSaveFile>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <QtGui/QImageWriter>

#include <cstring>

BOOL WriteDibAsPng(const void* dib, const std::string& nativePath)
{
    if (!dib || DibHeaderSize(dib) < 40)
        return FALSE;
    const auto* header = static_cast<const BYTE*>(dib);
    WORD bitCount = 0;
    std::memcpy(&bitCount, header + 14, sizeof bitCount);
    const int width = DibWidth(dib);
    const int height = DibHeight(dib);
    if (bitCount != 8 || width <= 0 || height <= 0)
        return FALSE;
    QImage image(width, height, QImage::Format_Indexed8);
    const int colours = DibNumColors(dib);
    const BYTE* table = DibColorTable(dib);
    QList<QRgb> colourTable(256, qRgb(0, 0, 0));
    for (int i = 0; i < colours && i < 256; ++i)
        colourTable[i] = qRgb(table[i * 4 + 2], table[i * 4 + 1], table[i * 4]);
    image.setColorTable(colourTable);
    const int stride = (width + 3) & ~3;
    const BYTE* bits = DibBits(dib);
    for (int y = 0; y < height; ++y)  // the bitmap's rows run bottom-up
        std::memcpy(image.scanLine(y), bits + static_cast<size_t>(height - 1 - y) * stride, width);
    QSaveFile file(QString::fromStdString(nativePath));
    if (!file.open(QIODevice::WriteOnly))
        return FALSE;
    QImageWriter writer(&file, "png");
    return writer.write(image) && file.commit();
}
