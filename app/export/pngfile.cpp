#include "pngfile.h"

#include "app/overlays/dibfile.h"

#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <QtGui/QImageWriter>

#include <cstring>

namespace {

// Qt's PNG quality picks zlib's level (higher is faster, less packed):
// maps of few colours pack well even so, far below the handheld's limit.
constexpr int kQuality = 80;

} // namespace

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
    // A temporary file of the export's own: one that fails is removed.
    QFile file(QString::fromStdString(nativePath));
    if (!file.open(QIODevice::WriteOnly))
        return FALSE;
    QImageWriter writer(&file, "png");
    writer.setQuality(kQuality);
    if (writer.write(image) && file.flush()) {
        file.close();
        return file.error() == QFileDevice::NoError;
    }
    file.remove();
    return FALSE;
}
