/*
 * Copies rows of a bitmap's picture into a caller's buffer as 8-bit or 24-bit pixels, and passes
 * colour table changes on to the bitmap selected into a context. GetDIBits checks the header
 * against the picture, settles the colour table when 8-bit output is wanted, then either reports
 * the size or converts row by row. It never scales: width and height must match the picture, and
 * only the sign of the height is free.
 */
#include "dibits.h"

#include "bitmap.h"
#include "dc.h"
#include "palette.h"

#include <QImage>

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// The bitmap's own table wins over the context's palette. An empty result makes GetDIBits fail.
std::vector<RGBQUAD> TableOf(const CDC* pDC, const CBitmap& bitmap)
{
    if (!bitmap.GetColorTable().empty())
        return bitmap.GetColorTable();
    std::vector<RGBQUAD> table;
    const CPalette* palette = pDC->GetCurrentPalette();
    if (!palette || !palette->IsCreated())
        return table;
    std::vector<PALETTEENTRY> entries(static_cast<size_t>(palette->GetEntryCount()));
    palette->GetPaletteEntries(0, static_cast<UINT>(entries.size()), entries.data());
    // RGBQUAD starts with blue and PALETTEENTRY with red, so the fields are reordered here.
    for (const PALETTEENTRY& entry : entries)
        table.push_back(RGBQUAD{entry.peBlue, entry.peGreen, entry.peRed, 0});
    return table;
}

// Maps colours to the nearest table entry (squared distance, the first of
// equals); a map picture has few colours, so each is looked up once.
class CNearestColour {
public:
    explicit CNearestColour(const std::vector<RGBQUAD>& table) : m_table(table) {}

    BYTE operator()(QRgb colour)
    {
        // Without its alpha, a colour has one cache entry however opaque its pixels are.
        colour &= 0xFFFFFFu;
        if (auto found = m_known.find(colour); found != m_known.end())
            return found->second;
        int best = 0;
        long bestDistance = -1;
        for (size_t i = 0; i < m_table.size(); ++i) {
            const long red = qRed(colour) - m_table[i].rgbRed;
            const long green = qGreen(colour) - m_table[i].rgbGreen;
            const long blue = qBlue(colour) - m_table[i].rgbBlue;
            const long distance = red * red + green * green + blue * blue;
            // With black at 0 and white at 1, grey 200 is 120000 from black and 9075 from white,
            // so it becomes 1.
            if (bestDistance < 0 || distance < bestDistance) {
                bestDistance = distance;
                best = static_cast<int>(i);
            }
        }
        return m_known[colour] = static_cast<BYTE>(best);
    }

private:
    // Held by reference: the table must outlive this object and stay unchanged, or the cached
    // answers go stale.
    const std::vector<RGBQUAD>& m_table;
    std::unordered_map<QRgb, BYTE> m_known;
};

} // namespace

UINT SetDIBColorTable(CDC* pDC, UINT start, UINT count, const RGBQUAD* colors)
{
    CBitmap* bitmap = pDC ? pDC->GetCurrentBitmap() : nullptr;
    return bitmap ? bitmap->SetColorTable(start, count, colors) : 0;
}

int GetDIBits(CDC* pDC, CBitmap* bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage)
{
    if (!pDC || !bitmap || !bitmap->IsCreated() || !info || usage != DIB_RGB_COLORS)
        return 0;
    BITMAPINFOHEADER& header = info->bmiHeader;
    const QImage& image = std::as_const(*bitmap).GetImage();
    // Only a 40-byte header has the fields filled in here.
    if (header.biSize != sizeof(BITMAPINFOHEADER) || header.biCompression != BI_RGB ||
        (header.biBitCount != 8 && header.biBitCount != 24) ||
        header.biWidth != image.width() || (header.biHeight != image.height() && header.biHeight != -image.height()))
        return 0;
    // Rounds up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, giving 16 bytes.
    const size_t rowBytes = (size_t{static_cast<DWORD>(header.biWidth)} * header.biBitCount + 31) / 32 * 4;
    std::vector<RGBQUAD> table;
    if (header.biBitCount == 8) {
        table = TableOf(pDC, *bitmap);
        if (table.empty())
            return 0;
        // Done before bits is looked at, so a call that only asks for the size gets the colours
        // too.
        std::copy(table.begin(), table.end(), info->bmiColors);
    }
    if (!bits) {
        header.biSizeImage = static_cast<DWORD>(rowBytes * static_cast<size_t>(image.height()));
        return image.height();
    }
    if (start >= static_cast<UINT>(image.height()))
        return 0;
    lines = std::min<UINT>(lines, static_cast<UINT>(image.height()) - start);
    const bool bottomUp = header.biHeight > 0;
    CNearestColour nearest(table);
    auto* out = static_cast<BYTE*>(bits);
    for (UINT line = 0; line < lines; ++line) {
        // In a picture of 10 rows, start 2 begins at y 7 bottom-up and at y 2 top-down.
        const int y = bottomUp ? image.height() - 1 - static_cast<int>(start + line) : static_cast<int>(start + line);
        // The cast relies on the picture holding 32 bits a pixel.
        const auto* source = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        BYTE* row = out + rowBytes * line;
        for (int x = 0; x < image.width(); ++x) {
            if (header.biBitCount == 8) {
                row[x] = nearest(source[x]);
            } else {
                row[3 * x] = static_cast<BYTE>(qBlue(source[x]));
                row[3 * x + 1] = static_cast<BYTE>(qGreen(source[x]));
                row[3 * x + 2] = static_cast<BYTE>(qRed(source[x]));
            }
        }
    }
    return static_cast<int>(lines);
}
