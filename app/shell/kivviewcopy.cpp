// The view's copy of the selected map area: the picture of the map with
// the program's marks and the caption, as a device-independent bitmap in
// the map's palette, and the text naming its corners and its size. On the
// desktop the old platform's DIB and bitmap are one image, beside the text.

#include "kivview.h"

#include "kivapp.h"
#include "kivdoc.h"
#include "mainframe.h"

#include "foundation/mapcaption.h"
#include "foundation/memorybitmap.h"
#include "foundation/kivbookshelf.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/text/cp932.h"
#include "platform/win/clipboard.h"
#include "platform/win/globalmemory.h"

#include <QtGui/QImage>

#include <cstring>
#include <memory>

void CKivView::CopyMapToClipboard()
{
    CKivMapEx& map = GetDocument()->m_map;
    CRect rect;
    GetSelectionRect(rect);
    rect.NormalizeRect();
    // The selection is held in degrees: after a change to a more detailed
    // layer it may span many windows. What is copied is the picture of the
    // window, so the copy takes the part the window shows.
    CRect client;
    map.GetClientRect(&client);
    const CRect band = rect;
    rect.IntersectRect(band, client);
    if (map.GetAreaCode().IsEmpty() || rect.IsRectEmpty())
        return;
    // The text names the corners of what the picture shows.
    LONG corners[4] = {m_nSelLatitude1, m_nSelLongitude1, m_nSelLatitude2, m_nSelLongitude2};
    if (rect != band && (!map.GetLatLongPoint(rect.left, rect.top, &corners[0], &corners[1]) ||
                         !map.GetLatLongPoint(rect.right, rect.bottom, &corners[2], &corners[3])))
        return;
    CDC* pWindowDC = map.GetDC();
    if (!pWindowDC)
        return;
    // The map and the marks are drawn at their window points on a picture
    // of the window, and the selection is taken from it.
    QImage window(client.Width(), client.Height(), QImage::Format_RGB32);
    window.fill(Qt::white);
    {
        // The control leaves the context it drew on as it likes.
        CDC mapPicture(&window);
        map.GetMapImage(static_cast<LONG>(mapPicture.GetSafeHdc()), rect.left, rect.top, rect.Width(), rect.Height(),
                        rect.left, rect.top);
    }
    CDC windowPicture(&window);
    windowPicture.IntersectClipRect(&rect);
    DrawOverlays(&windowPicture);

    CDC memDC;
    const std::unique_ptr<CBitmap> bitmap(m_memoryBitmap.Create(pWindowDC, &memDC, rect));
    HGLOBAL dib = 0;
    if (bitmap) {
        memDC.BitBlt(0, 0, rect.Width(), rect.Height(), &windowPicture, rect.left, rect.top, SRCCOPY);
        DrawMapCaption(&memDC, rect, 0, 8, 0);
        const CKivApp* app = GetKivApp();
        CPalette* palette = app && app->m_pBookShelf ? MapPalette(*app->m_pBookShelf, map.GetPaletteID()) : nullptr;
        dib = m_memoryBitmap.BitmapToDib(&memDC, bitmap.get(), rect, palette, 0, FALSE);
    }
    if (OpenClipboard()) {
        EmptyClipboard();
        if (dib && !SetClipboardData(CF_DIB, dib))
            GlobalFree(dib);
        CopyAreaText(corners[0], corners[1], corners[2], corners[3]);
        CloseClipboard();
    } else if (dib) {
        GlobalFree(dib);
    }
    map.ReleaseDC(pWindowDC);
}

void CKivView::CopyAreaText(LONG nLatitude1, LONG nLongitude1, LONG nLatitude2, LONG nLongitude2)
{
    const CKivMapEx& map = GetDocument()->m_map;
    CString text;
    text.Format(platform::text::Cp932Literal("左上 %s\n右下 %s\n%s").c_str(),
                FormatLatLongLines(nLatitude1, nLongitude1).GetString(),
                FormatLatLongLines(nLatitude2, nLongitude2).GetString(),
                FormatDistanceXY(map, nLatitude1, nLongitude1, nLatitude2, nLongitude2).GetString());
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<size_t>(text.GetLength()) + 16);
    void* memory = block ? GlobalLock(block) : nullptr;
    if (!memory) {
        if (block)
            GlobalFree(block);
        return;
    }
    std::memcpy(memory, text.GetString(), static_cast<size_t>(text.GetLength()));
    GlobalUnlock(block);
    if (!SetClipboardData(CF_TEXT, block))
        GlobalFree(block);
}
