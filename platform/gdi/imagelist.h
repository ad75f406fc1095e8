#pragma once
// A list of same-sized icons, drawn by index; what the system uses it for
// is drawing an icon as selected, blended half and half with the
// selection colour.
// One thread at a time per object.

#include "icon.h"

#include "platform/core/wintypes.h"

#include <QImage>

#include <vector>

class CDC;
struct POINT;

class CImageList {
public:
    // Images of width x height pixels; the flags, initial count and growth
    // are accepted as given (every image keeps its mask).
    BOOL Create(int width, int height, UINT flags, int initial, int grow);
    BOOL DeleteImageList();

    // Puts a copy of the icon, stretched to the list's size, at the index,
    // or after the last image for -1; the index used, or -1 when the list
    // was not made, the icon is none or the index is out of range.
    int Replace(int index, HICON icon);
    int GetImageCount() const { return static_cast<int>(m_images.size()); }

    // ILD_NORMAL draws the image as its icon would; ILD_BLEND50 mixes each
    // drawn pixel half and half with the selection colour.
    BOOL Draw(CDC* pDC, int index, POINT point, UINT style);

private:
    bool m_bCreated = false;
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<QImage> m_images;
};
