#pragma once
// A bitmap a memory device context draws into. Whatever depth it is made
// with, its pixels are held as 32-bit colours (QImage::Format_RGB32), so
// that drawing into it never loses a colour; the depth it was made with
// (32 for a compatible bitmap, the header's for a section) and an 8-bit
// section's colour table only count where its bits are read back
// (GetDIBits), which is where the old platform's 8-bit sections mapped
// each colour to the nearest entry of their table.
// One thread at a time per object.

#include "gdiobject.h"

#include <QImage>

#include <vector>

class CDC;
namespace platform::gdi {
class CDibPixels;
}

class CBitmap : public CGdiObject {
public:
    // A black bitmap of the given size; FALSE when the size is not positive
    // or cannot be held.
    BOOL CreateCompatibleBitmap(CDC* pDC, int width, int height);
    // A black device-independent section of the header's size (BI_RGB,
    // DIB_RGB_COLORS); rows bottom-up or top-down make no difference to
    // drawing into it.
    BOOL CreateDIBSection(CDC* pDC, const BITMAPINFO* info, UINT usage);
    // A bitmap of the context's form holding the pixels of a
    // device-independent bitmap, as the old platform's CreateDIBitmap
    // with its bits made one; FALSE when nothing is open or the picture
    // cannot be held whole.
    BOOL CreateDIBitmap(CDC* pDC, const platform::gdi::CDibPixels& pixels);
    BOOL DeleteObject() override;
    // Width, height, planes and bits per pixel; 0 when never made.
    int GetBitmap(BITMAP* bitmap) const;

    // The colour table of an 8-bit section (empty for other bitmaps); only
    // as many entries as the table has are set. Returns the count set.
    UINT SetColorTable(UINT start, UINT count, const RGBQUAD* colors);
    const std::vector<RGBQUAD>& GetColorTable() const { return m_colorTable; }

    bool IsCreated() const { return !m_image.isNull(); }
    QImage* GetImage() { return &m_image; }
    const QImage& GetImage() const { return m_image; }

private:
    BOOL MakeBlack(int width, int height);

    QImage m_image;
    WORD m_nBitsPixel = 32;
    std::vector<RGBQUAD> m_colorTable;
};
