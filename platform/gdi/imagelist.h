#pragma once
// A list of same-sized images, drawn by index. With ILC_MASK the pixels of
// an added bitmap that have the mask colour are not drawn, whatever the
// drawing style (the list has no background colour of its own, so
// ILD_NORMAL draws as ILD_TRANSPARENT does); without it bitmaps are drawn
// whole. An added icon keeps its own mask either way. ILD_SELECTED
// (ILD_BLEND50) mixes each drawn pixel half and half with the selection
// colour, as lists and marks show a selected item.
//
// One drag image at a time follows the mouse over a window during a drag:
// BeginDrag takes a copy of an image, DragEnter shows it over a window, and
// EndDrag lets it go. A window that paints itself gets it drawn into its
// backing image (what lay under it is put back when it moves or hides, so
// hide it with DragShowNolock(FALSE) while the window draws); over any
// other window it shows in a small top-level window of its own. These
// members work with windows and live with them, in
// platform/win/imagelistdrag.cpp.
//
// One thread at a time per object; the drag image on the user-interface
// thread only.

#include "gditypes.h"
#include "icon.h"

#include "platform/core/rect.h"
#include "platform/core/wintypes.h"

#include <QImage>

#include <vector>

class CBitmap;
class CDC;
class CWnd;

class CImageList {
public:
    // Images of width x height pixels, masked with ILC_MASK; the initial
    // count and the growth are accepted as given.
    BOOL Create(int width, int height, UINT flags, int initial, int grow);
    BOOL DeleteImageList();

    // Adds the images of a bitmap: one for each full width from its left
    // edge, the mask colour (CLR_NONE for none) left out when the list has
    // masks. The index of the first, or -1 when the list was not made or
    // the bitmap is narrower than one image.
    int Add(CBitmap* pbmImage, COLORREF crMask);
    int Add(HICON icon) { return Replace(-1, icon); }
    // Puts a copy of the icon, stretched to the list's size, at the index,
    // or after the last image for -1; the index used, or -1 when the list
    // was not made, the icon is none or the index is out of range.
    int Replace(int index, HICON icon);
    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    // The size every image has; 0 x 0 before Create.
    CSize GetIconSize() const { return CSize(m_nWidth, m_nHeight); }
    // A new icon of the image as ILD_NORMAL draws it (the caller destroys
    // it); 0 for an index out of range.
    HICON ExtractIcon(int index) const;

    // ILD_NORMAL, ILD_TRANSPARENT or ILD_SELECTED (ILD_BLEND50).
    BOOL Draw(CDC* pDC, int index, POINT point, UINT style);

    // The drag image: a copy of image nImage whose hot spot (a point of the
    // image) is put at the mouse position. FALSE for an index out of range
    // or while another drag runs.
    BOOL BeginDrag(int nImage, CPoint ptHotSpot);
    // Shows it over the window (the screen when NULL), the hot spot at
    // point in the window's coordinates.
    static BOOL DragEnter(CWnd* pWndLock, CPoint point);
    static BOOL DragMove(CPoint point);
    static BOOL DragShowNolock(BOOL bShow);
    static BOOL DragLeave(CWnd* pWndLock);
    static void EndDrag();

private:
    // The image as drawn: its mask applied, blended when selected.
    QImage Picture(int index, UINT style) const;

    bool m_bCreated = false;
    bool m_bMasked = false;
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<QImage> m_images;  // ARGB32: alpha 0 where the mask leaves a pixel out
};
