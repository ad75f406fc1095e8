/*
 * Takes a map, a selection or an atlas page from off-screen bands to a printer page. PrintPage
 * renders the source into m_bands, LayoutPage finds its place on the paper and packs each band as
 * a DIB, and Print stretches the bands and adds the texts around them. They have to run in that
 * order, since each reads members the one before filled. The bands form a grid stored row by row,
 * and an empty m_bands makes LayoutPage and Print answer 0. FreeBands ends a run and puts back the
 * document title that Print replaced.
 */
#include "printjob.h"

#include "foundation/mapcaption.h"
#include "foundation/maptextfont.h"
#include "foundation/memorybitmap.h"
#include "printlayout.h"

#include "app/map/kivmap.h"
#include "foundation/blrfile.h"
#include "foundation/blrlayout.h"
#include "foundation/insertmediadlg.h"
#include "foundation/kivbook.h"
#include "foundation/kivlayer.h"
#include "foundation/kivpage.h"
#include "foundation/latlong.h"
#include "platform/core/exceptions.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/packeddib.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/rgn.h"
#include "platform/text/cp932.h"
#include "platform/win/cursor.h"
#include "platform/win/document.h"
#include "platform/win/printinfo.h"
#include "platform/win/view.h"
#include "platform/win/windowdc.h"

#include <algorithm>

namespace {

// What a stretch that failed on the device answers.
constexpr int kGdiError = -1;

CString Text(const char* utf8) { return CString(platform::text::Cp932Literal(utf8).c_str()); }

// The page image's paper size in micrometres; zero without an image.
CSize PagePaperSize(const CKivPage* pBlock)
{
    if (!pBlock || !pBlock->m_pImage)
        return CSize(0, 0);
    return CSize(static_cast<int>(pBlock->m_pImage->GetInfoField(CBlrLayout::kPaperWidthOffset)),
                 static_cast<int>(pBlock->m_pImage->GetInfoField(CBlrLayout::kPaperHeightOffset)));
}

// The metres across the middle of a rectangle of the map window, from its
// left to its right edge and from its top to its bottom edge.
void MeasureAcross(const CKivMap& map, const CRect& rect, double& width, double& height)
{
    // A rectangle from (0, 0) to (600, 400) is measured from (0, 200) to (600, 200) and from (300,
    // 0) to (300, 400).
    const LONG middleX = (rect.left + rect.right) / 2;
    const LONG middleY = (rect.top + rect.bottom) / 2;
    LONG lat1 = 0, long1 = 0, lat2 = 0, long2 = 0;
    map.GetLatLongPoint(rect.left, middleY, &lat1, &long1);
    map.GetLatLongPoint(rect.right, middleY, &lat2, &long2);
    width = map.GetDistance(lat1, long1, lat2, long2);
    map.GetLatLongPoint(middleX, rect.top, &lat1, &long1);
    map.GetLatLongPoint(middleX, rect.bottom, &lat2, &long2);
    height = map.GetDistance(lat1, long1, lat2, long2);
}

CRect ClientRectOf(const CKivMap& map)
{
    CRect client;
    map.GetClientRect(&client);
    return client;
}

} // namespace

// Tries the selection first, then the map window, then the atlas page. The ground sizes are
// written only when the answer is above 0, but source may have changed even when it is 0.
int GetSourceSize(const CPrintSettings& settings, CRect& source, double& groundWidth, double& groundHeight)
{
    if (!settings.m_pBook || settings.m_pBook->m_nPixel <= 0 || !settings.m_pMapWnd)
        return 0;
    const int r = settings.m_pBook->m_nPixel;
    // Both fields must agree: range mode 1 without m_bSelection falls through to the size mode.
    if (settings.m_nRangeMode == 1 && settings.m_bSelection) {
        source = settings.m_rcSelection;
    } else if (settings.m_nSizeMode == 1) {
        source = ClientRectOf(*settings.m_pMapWnd);
    } else {
        const CSize paper = PagePaperSize(settings.m_pBlock);
        // This also covers a null m_pBlock, for which PagePaperSize answers zero, so the block can
        // be used below.
        if (paper.cx <= 0 || paper.cy <= 0)
            return 0;
        // Micrometres times pixels a millimetre, over 1000: 210000 at R = 10 gives 2100 pixels.
        // The product is formed in 64 bits so that large values don't overflow an int.
        source.SetRect(0, 0, static_cast<int>(LONGLONG{paper.cx} * r / 1000),
                       static_cast<int>(LONGLONG{paper.cy} * r / 1000));
        const CDblRect& extent = settings.m_pBlock->m_rcBounds;
        groundWidth = extent.right - extent.left;
        // The page's bounds may run either way vertically, so only the size of the difference
        // counts.
        groundHeight = std::abs(extent.bottom - extent.top);
        return r;
    }
    if (source.IsRectEmpty())
        return 0;
    MeasureAcross(*settings.m_pMapWnd, source, groundWidth, groundHeight);
    return r;
}

CPrintJob::CPrintJob() = default;

// Calls DeleteBands rather than FreeBands, so the view and its document are not touched here. The
// image tool must still exist if unpacked bands remain.
CPrintJob::~CPrintJob() { DeleteBands(); }

void CPrintJob::ApplySettings(const CPrintSettings& settings)
{
    // Only the settings part is assigned; bands, resolution and placement stay. The title is read
    // afterwards because it comes through the m_pView just copied.
    static_cast<CPrintSettings&>(*this) = settings;
    m_strSavedTitle = GetDocumentTitle();
}

CString CPrintJob::GetDocumentTitle() const
{
    CView* view = m_pView ? m_pView->GetPrintView() : nullptr;
    return view && view->GetDocument() ? view->GetDocument()->GetTitle() : CString();
}

void CPrintJob::SetDocumentTitle(const CString& title)
{
    CView* view = m_pView ? m_pView->GetPrintView() : nullptr;
    if (view && view->GetDocument())
        view->GetDocument()->SetTitle(title.GetString());
}

void CPrintJob::Attach(CKivBook* pBook, CKivMap* pMapWnd, const CRect& rcSelection, IPrintView* pView)
{
    m_pBook = pBook;
    m_pMapWnd = pMapWnd;
    m_rcSelection = rcSelection;
    m_pView = pView;
    m_strSavedTitle = GetDocumentTitle();
    m_pLayer = nullptr;
    if (!pBook || !pMapWnd)
        return;
    const LONG scale = pMapWnd->GetLayerScale();
    for (POSITION pos = pBook->m_layers.GetHeadPosition(); pos;) {
        CKivLayer* layer = pBook->m_layers.GetNext(pos);
        // Stored before the test, so that the last layer remains when none matches; a book without
        // layers leaves NULL. The cast drops the fraction, so a layer scale of 25000.7 matches
        // 25000.
        m_pLayer = layer;
        if (static_cast<LONG>(layer->m_dScale) == scale)
            break;
    }
}

void CPrintJob::Init(CKivBook* pBook, CKivMap* pMapWnd, const CRect& rcSelection, IPrintView* pView)
{
    // The pointers the frame gave stay; every setting goes back to its default.
    CPrintSettings defaults;
    defaults.m_pImageTool = m_pImageTool;
    defaults.m_pMessageDlg = m_pMessageDlg;
    defaults.m_pPalette = m_pPalette;
    static_cast<CPrintSettings&>(*this) = defaults;
    Attach(pBook, pMapWnd, rcSelection, pView);
}

// Searches layers, blocks and pages for m_pBlock by comparing pointers, so a page the book no
// longer holds is never dereferenced. The result is not stored: PrintPage reads m_pBlock, which
// the caller has to set.
CKivPage* CPrintJob::GetPrintBlock()
{
    if (m_pBook && m_pBlock) {
        for (POSITION pos = m_pBook->m_layers.GetHeadPosition(); pos;) {
            const CKivLayer* layer = m_pBook->m_layers.GetNext(pos);
            for (POSITION blockPos = layer->m_blocks.GetHeadPosition(); blockPos;) {
                const CKivLayerBlock* block = layer->m_blocks.GetNext(blockPos);
                for (POSITION pagePos = block->m_pages.GetHeadPosition(); pagePos;)
                    if (block->m_pages.GetNext(pagePos) == m_pBlock)
                        return m_pBlock;
            }
        }
    }
    return GetCenterBlock();
}

CKivPage* CPrintJob::GetCenterBlock()
{
    CView* view = m_pView ? m_pView->GetPrintView() : nullptr;
    if (!m_pBook || !m_pMapWnd || !view)
        return nullptr;
    CRect client;
    view->GetClientRect(&client);
    const CPoint centre = client.CenterPoint();
    LONG latitude = 0, longitude = 0;
    m_pMapWnd->GetLatLongPoint(centre.x, centre.y, &latitude, &longitude);
    double x = 0, y = 0;
    m_pMapWnd->LatLongToMeter(latitude, longitude, &x, &y);
    // The layer is looked up by a point in metres, the block below by degrees, so the centre is
    // converted twice.
    CKivLayer* layer = m_pBook->FindLayer(CDblPoint(x, y), m_pLayer);
    if (!layer)
        return nullptr;
    // Map coordinates count 3600000 to the degree: 126000000 is 35 degrees.
    double lat = latitude / 3600000.0;
    double lon = longitude / 3600000.0;
    NormalizeLongitude(lat, lon);
    return layer->FindBlock(CLatLong(lat, lon));
}

void CPrintJob::RefreshGroundSize()
{
    // An atlas page at the atlas's size keeps the ground size already in the record. Nor does
    // anything change when GetSourceSize answers 0.
    if (m_nSizeMode != 1 && m_nRangeMode != 1)
        return;
    CRect source;
    double width = 0, height = 0;
    if (GetSourceSize(*this, source, width, height) > 0) {
        m_dGroundWidth = width;
        m_dGroundHeight = height;
    }
}

int CPrintJob::PrintPage()
{
    // A block is required even for a selection, although the selection is then printed without it.
    if (!m_pBook || !m_pBlock)
        return 0;
    RefreshGroundSize();
    return PrintPages(m_nRangeMode != 1 ? m_pBlock : nullptr);
}

// The block and the size mode choose the source: a null block means the selection, a block with
// size mode 1 the map window, and a block with another size mode the atlas page itself.
int CPrintJob::PrintPages(CKivPage* pBlock)
{
    DeleteBands();
    m_nResolution = m_pBook ? static_cast<int>(m_pBook->m_nPixel) : 0;
    CView* view = m_pView ? m_pView->GetPrintView() : nullptr;
    if (m_nResolution <= 0 || !m_pMapWnd || !view || !m_pImageTool)
        return 0;
    CClientDC reference(view);
    // A 1920 by 1080 screen gives bands of at most 640 by 360 pixels.
    const CSize limit(reference.GetDeviceCaps(HORZRES) / 3, reference.GetDeviceCaps(VERTRES) / 3);

    CPrintBands bands;
    if (pBlock && m_nSizeMode != 1) {
        const CSize paper = PagePaperSize(pBlock);
        if (paper.cx <= 0 || paper.cy <= 0)
            return 0;
        const double scale = m_nScale / 100.0;
        // The scale is worked into the pixel size here: 210000 micrometres at R = 10 and 50
        // percent give 1050 pixels. The page stays one band, whatever the limit.
        m_rcSource.SetRect(0, 0, static_cast<int>(LONGLONG{paper.cx} * m_nResolution / 1000 * scale),
                           static_cast<int>(LONGLONG{paper.cy} * m_nResolution / 1000 * scale));
        bands.bands.push_back(m_rcSource);
    } else {
        if (pBlock) {
            m_rcSource = ClientRectOf(*m_pMapWnd);
            // A rectangle stored by the sheet takes precedence over the window's present client
            // area.
            if (!m_rcSheetSource.IsRectEmpty() && m_rcSheetSource != m_rcSource)
                m_rcSource = m_rcSheetSource;
        } else {
            m_rcSource = m_rcSelection;
        }
        if (m_rcSource.IsRectEmpty())
            return 0;
        bands = SplitIntoBands(m_rcSource, limit);
    }
    m_nRows = bands.nRows;
    m_nColumns = bands.nColumns;

    // Kept for the whole run, so that packing and printing use the palette the bands were rendered
    // with. The job doesn't own it.
    m_pActivePalette = m_pPalette;
    m_bands.resize(bands.bands.size());
    for (size_t k = 0; k < m_bands.size(); ++k) {
        CBand& band = m_bands[k];
        band.rect = bands.bands[k];
        band.pDC = std::make_unique<CDC>();
        const CRect size(0, 0, band.rect.Width(), band.rect.Height());
        band.pBitmap.reset(m_pImageTool->CreateDIB(&reference, band.pDC.get(), size, m_pActivePalette));
        if (!band.pBitmap) {
            // Bands after the failed one have no context yet, and DeleteBands passes over them.
            DeleteBands();
            ShowMessage("印刷ｻｲｽﾞが大きすぎます。");
            return 0;
        }
    }
    try {
        // Repeats the condition used above for the atlas page, so the page is drawn only when
        // there is exactly one band made for it.
        RenderBands(pBlock && m_nSizeMode != 1 ? pBlock : nullptr, m_pActivePalette);
    } catch (const CException&) {
        // No message is shown on this path; the caller only sees the 0.
        DeleteBands();
        return 0;
    }
    return 1;
}

void CPrintJob::RenderBands(CKivPage* pAtlasPage, CPalette* pPalette)
{
    if (pAtlasPage) {
        CBand& band = m_bands.front();
        band.pDC->SelectPalette(pPalette, FALSE);
        band.pDC->RealizePalette();
        const CRect rect(0, 0, band.rect.Width(), band.rect.Height());
        pAtlasPage->m_pImage->DrawBlock(band.pDC.get(), pPalette, &rect, nullptr);
        CRgn clip;
        clip.CreateRectRgnIndirect(&rect);
        band.pDC->SelectClipRgn(&clip);
        return;
    }
    for (CBand& band : m_bands) {
        const int width = band.rect.Width();
        const int height = band.rect.Height();
        // The map is drawn at the band's own corner (0, 0), starting from the band's position in
        // the map window.
        m_pMapWnd->GetMapImage(static_cast<LONG>(band.pDC->GetSafeHdc()), 0, 0, width, height, band.rect.left,
                               band.rect.top);
        // Overlays draw in map window coordinates. With the origin moved, a point at x = 700 lands
        // at pixel 60 of a band that starts at 640.
        const CPoint oldOrigin = band.pDC->SetWindowOrg(band.rect.left, band.rect.top);
        CRgn clip;
        // Clip regions are in device units, so this one starts at 0 in spite of the moved origin.
        clip.CreateRectRgn(0, 0, width, height);
        band.pDC->SelectClipRgn(&clip);
        m_pView->DrawOverlays(band.pDC.get());
        // Later steps read the band from (0, 0), so the origin must go back.
        band.pDC->SetWindowOrg(oldOrigin.x, oldOrigin.y);
    }
}

int CPrintJob::LayoutPage(CDC* pDC, CPrintInfo*)
{
    if (!m_pBook || !m_pBlock || m_bands.empty() || !m_pImageTool)
        return 0;
    CWaitCursor wait;
    CPrintLayoutInput input;
    input.nResolution = m_nResolution;
    input.nLogPixelsX = pDC->GetDeviceCaps(LOGPIXELSX);
    input.nLogPixelsY = pDC->GetDeviceCaps(LOGPIXELSY);
    input.bDisplaySize = m_nSizeMode == 1;
    // Also true for the map window at display size; bDisplaySize tells it from a real atlas page.
    input.bAtlasPage = m_nRangeMode != 1;
    input.nScale = m_nScale;
    input.rcMargins = m_rcMargins;
    input.source = m_rcSource.Size();
    CPrintPlacement placement;
    // The bands are kept when no placement is found, whereas a failed packing below releases them
    // all and restores the title.
    if (!PlaceMap(input, placement))
        return 0;
    m_dPixelsX = placement.dPixelsX;
    m_dPixelsY = placement.dPixelsY;
    m_rcMapArea = placement.rcMapArea;
    for (CBand& band : m_bands) {
        const CRect rect(0, 0, band.rect.Width(), band.rect.Height());
        band.hDib = m_pImageTool->BitmapToDib(band.pDC.get(), band.pBitmap.get(), rect, m_pActivePalette, m_nResolution, FALSE);
        if (!band.hDib) {
            FreeBands();
            return 0;
        }
    }
    return 1;
}

// Draws the first nColumns by nRows cells of the grid, which may be fewer than it holds. A failure
// stops at once and leaves the cells already drawn on the page.
int CPrintJob::StretchBands(CDC* pDC, int nColumns, int nRows)
{
    const int caps = pDC->GetDeviceCaps(RASTERCAPS);
    // Either capability will do; the packed DIB is preferred when the device takes both.
    if (!(caps & (RC_STRETCHDIB | RC_STRETCHBLT))) {
        ShowMessage("デバイスの仕様によりプリントできません。");
        return 0;
    }
    // Cells divide the whole grid, not the part shown. The division drops the remainder: 1000
    // pixels over 3 columns give cells of 333 and leave one pixel unused.
    const int cellWidth = m_rcMapArea.Width() / m_nColumns;
    const int cellHeight = m_rcMapArea.Height() / m_nRows;
    int y = m_rcMapArea.top;
    for (int row = 0; row < nRows; ++row, y += cellHeight) {
        int x = m_rcMapArea.left;
        for (int column = 0; column < nColumns; ++column, x += cellWidth) {
            // The index steps by the stored column count: with 3 columns stored and 2 shown, row 1
            // starts at band 3. Using nColumns here would mix up the bands of a cut-off map.
            CBand& band = m_bands[static_cast<size_t>(row * m_nColumns + column)];
            const int width = band.rect.Width();
            const int height = band.rect.Height();
            int result = 0;
            if (caps & RC_STRETCHDIB) {
                platform::gdi::CDibPixels pixels;
                // A DIB that can't be opened gives 0 and is treated like a failed stretch.
                result = pixels.OpenPacked(GlobalLock(band.hDib), GlobalSize(band.hDib))
                             ? pDC->StretchDIBits(x, y, cellWidth, cellHeight, 0, 0, width, height, pixels, SRCCOPY)
                             : 0;
                GlobalUnlock(band.hDib);
            } else {
                // StretchBlt reads from the context, so the band's bitmap has to be selected into
                // it for the call.
                CBitmap* old = band.pDC->SelectObject(band.pBitmap.get());
                result = pDC->StretchBlt(x, y, cellWidth, cellHeight, band.pDC.get(), 0, 0, width, height, SRCCOPY);
                if (old)
                    band.pDC->SelectObject(old);
            }
            if (result == 0 || result == kGdiError) {
                ShowMessage("プリントに失敗しました。");
                return 0;
            }
        }
    }
    return 1;
}

int CPrintJob::Print(CDC* pDC, CPrintInfo* pInfo)
{
    if (m_bands.empty() || m_nResolution <= 0)
        return 0;
    SetDocumentTitle(m_strTitle);
    // Millimetres times pixels a millimetre times printer pixels a source pixel: a margin of 5 at
    // R = 10 and a factor of 2.5 is 125 printer pixels.
    const int leftMargin = static_cast<int>(m_rcMargins.left * m_nResolution * m_dPixelsX);
    const int topMargin = static_cast<int>(m_rcMargins.top * m_nResolution * m_dPixelsY);
    const CRect& page = pInfo->m_rectDraw;
    const int columns = CellsOnPage(m_nColumns, leftMargin, m_rcMapArea.Width(), page.right);
    const int rows = CellsOnPage(m_nRows, topMargin, m_rcMapArea.Height(), page.bottom);

    // COLORONCOLOR drops surplus lines when shrinking instead of combining their colours bit by
    // bit.
    const int oldMode = pDC->SetStretchBltMode(COLORONCOLOR);
    CPalette* oldPalette = m_pActivePalette ? pDC->SelectPalette(m_pActivePalette, FALSE) : nullptr;
    pDC->RealizePalette();
    CWaitCursor wait;
    if (m_bTitle) {
        // The block ends the font's life before the bands, caption and scale bar are drawn.
        const CSelectedFont font(pDC, MapTextFont(100, 0));
        TEXTMETRIC metrics{};
        pDC->GetTextMetrics(&metrics);
        // The title sits above the map by its own height and twice the external leading: 100 and
        // 10 put it 120 pixels higher.
        pDC->TextOut(m_rcMapArea.left, m_rcMapArea.top - metrics.tmHeight - 2 * metrics.tmExternalLeading,
                     m_strTitle);
    }
    const int result = StretchBands(pDC, columns, rows);
    if (result) {
        // The caption and scale bar are given the part of the map that lies on the page, and come
        // after the bands, which would otherwise cover them.
        const CRect shown(m_rcMapArea.left, m_rcMapArea.top, std::min(m_rcMapArea.right, page.right),
                          std::min(m_rcMapArea.bottom, page.bottom));
        DrawMapCaption(pDC, shown, TRUE, 8, FALSE);
        // The bar's length and the ground width both refer to the whole map area, so a map cut off
        // by the page edge keeps its scale.
        if (m_bScaleBar)
            DrawScaleBar(pDC, shown, m_rcMapArea.Width() / 4.0, m_dGroundWidth, TRUE);
    }
    pDC->SetStretchBltMode(oldMode);
    if (m_pActivePalette)
        pDC->SelectPalette(oldPalette, FALSE);
    // After a success the bands stay for another call; the caller ends the run with FreeBands.
    if (!result)
        FreeBands();
    return result;
}

void CPrintJob::ShowMessage(const char* lpszText)
{
    CView* view = m_pView ? m_pView->GetPrintView() : nullptr;
    // While the message window exists, a further message is dropped, so the first one stays on
    // view.
    if (!m_pMessageDlg || m_pMessageDlg->GetSafeHwnd())
        return;
    m_pMessageDlg->m_strCaption = Text("印刷エラー");
    m_pMessageDlg->m_strMessage = Text(lpszText);
    m_pMessageDlg->Create(view);
}

void CPrintJob::TellPageFailed() { ShowMessage("プリントに失敗しました。"); }

// The palette is only forgotten, not deleted, as it belongs to the settings.
void CPrintJob::FreeBands()
{
    SetDocumentTitle(m_strSavedTitle);
    DeleteBands();
    m_pActivePalette = nullptr;
}

// Leaves the title and palette alone, so PrintPages can also use it to clear an earlier run.
// Release needs the live context, so it comes before clear() destroys the contexts and bitmaps.
void CPrintJob::DeleteBands()
{
    for (CBand& band : m_bands) {
        if (band.hDib)
            GlobalFree(band.hDib);
        else if (m_pImageTool && band.pDC)
            m_pImageTool->Release(band.pDC.get());
    }
    m_bands.clear();
}
