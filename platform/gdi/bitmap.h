#pragma once
// A bitmap a memory device context draws into. Whatever depth it is made
// with, its pixels are held as 32-bit colours (QImage::Format_RGB32): every
// picture the system draws ends up in colour, and nothing reads a bitmap's
// bits in another depth.
// One thread at a time per object.

#include "gdiobject.h"

#include <QImage>

class CDC;

class CBitmap : public CGdiObject {
public:
    // A black bitmap of the given size; FALSE when the size is not positive
    // or cannot be held.
    BOOL CreateCompatibleBitmap(CDC* pDC, int width, int height);
    // A black device-independent section of the header's size (BI_RGB,
    // DIB_RGB_COLORS); rows bottom-up or top-down make no difference to
    // drawing into it.
    BOOL CreateDIBSection(CDC* pDC, const BITMAPINFO* info, UINT usage);
    BOOL DeleteObject() override;

    bool IsCreated() const { return !m_image.isNull(); }
    QImage* GetImage() { return &m_image; }
    const QImage& GetImage() const { return m_image; }

private:
    BOOL MakeBlack(int width, int height);

    QImage m_image;
};
