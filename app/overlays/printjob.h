#pragma once
// CPrintJob: the application's print settings and one print run. A run
// renders its source (the map window as shown, a rectangle selected in
// the view, or an atlas page of the book) off-screen at screen resolution
// in bands no larger than a third of the screen, turns each band into a
// packed DIB, and stretches the bands onto the printer page with a title,
// the map caption and a scale bar around them.
//
// The main frame owns one job for its life; the print settings sheet edits
// a copy of its settings record. User-interface thread only.

#include "platform/core/cstring.h"
#include "platform/core/object.h"
#include "platform/core/rect.h"
#include "platform/win/globalmemory.h"

#include <memory>
#include <vector>

class CBitmap;
class CDC;
class CInsertMediaDlg;
class CKivBook;
class CKivLayer;
class CKivMap;
class CKivPage;
class CMemoryBitmap;
class CPalette;
class CView;
struct CPrintInfo;

// What a print run needs of the view it prints: its window (the centre of
// the map, the reference context, the parent of messages, the document's
// title) and its overlays drawn on a context in the map window's
// coordinates.
class IPrintView {
public:
    virtual CView* GetPrintView() = 0;
    virtual void DrawOverlays(CDC* pDC) = 0;

protected:
    ~IPrintView() = default;
};

// The print settings record; the sheet copies it whole in both directions.
// Sizes in millimetres, ground sizes in metres, rectangles in pixels of
// the map window.
struct CPrintSettings {
    int m_nSizeMode = 1;   // 1 the size shown on the display, 0 the printed atlas's size
    int m_nRangeMode = 0;  // 1 the selected rectangle, 0 the map window or the atlas page
    int m_nScale = 100;    // percent
    // The scale the sheet fitted an atlas page at, 0 until it did: kept in
    // the record, so that the sheet shown again after the preview keeps the
    // scale the person chose since instead of fitting the page anew.
    int m_nAtlasScale = 0;
    int m_nMapHeight = 0;
    int m_nMapWidth = 0;
    int m_bFit = 0;
    double m_dGroundWidth = 0;
    double m_dGroundHeight = 0;
    CKivBook* m_pBook = nullptr;
    CKivMap* m_pMapWnd = nullptr;
    IPrintView* m_pView = nullptr;
    CKivPage* m_pBlock = nullptr;
    CKivLayer* m_pLayer = nullptr;
    CMemoryBitmap* m_pImageTool = nullptr;
    CInsertMediaDlg* m_pMessageDlg = nullptr;
    CPalette* m_pPalette = nullptr;
    CRect m_rcSelection;
    CRect m_rcSheetSource;
    int m_bSelection = 0;
    int m_bCenterVert = 0;
    int m_bCenterHorz = 0;
    CRect m_rcMargins{5, 10, 5, 5};
    CRect m_rcSavedMargins;
    int m_bTitle = 1;
    CString m_strTitle;
    int m_bScaleBar = 1;
    int m_nOrientation = 0;
    int m_nPaperWidth = 0;
    int m_nPaperHeight = 0;
    int m_nPaperSize = 0;
    int m_bRefreshPaper = 1;
};

// The atlas raster resolution R of the book (pixels a millimetre), the
// source rectangle and its ground size as the settings choose them: the
// atlas page (its size at R, the page's extent), the selected rectangle,
// or the map window's client area, ground sizes measured across their
// middle. 0 when there is nothing to print or R is not above 0.
int GetSourceSize(const CPrintSettings& settings, CRect& source, double& groundWidth, double& groundHeight);

class CPrintJob : public CObject, public CPrintSettings {
public:
    CPrintJob();
    ~CPrintJob() override;
    CPrintJob(const CPrintJob&) = delete;
    CPrintJob& operator=(const CPrintJob&) = delete;

    // Takes every field of the record; the document's title is saved.
    void ApplySettings(const CPrintSettings& settings);
    // Stores book, map window, selection and view, saves the document's
    // title and chooses the layer of the map window's scale (else the
    // book's last layer).
    void Attach(CKivBook* pBook, CKivMap* pMapWnd, const CRect& rcSelection, IPrintView* pView);
    // The settings at their defaults, then Attach.
    void Init(CKivBook* pBook, CKivMap* pMapWnd, const CRect& rcSelection, IPrintView* pView);

    // The stored block while it belongs to the book, else the one under
    // the map's centre.
    CKivPage* GetPrintBlock();
    // The block of the chosen layer under the centre of the view; NULL
    // without a book or where no block is.
    CKivPage* GetCenterBlock();

    // Renders the source into the bands: 1, or 0 on failure.
    int PrintPage();
    // Lays the page out and turns each band into a packed DIB: 1 or 0.
    int LayoutPage(CDC* pDC, CPrintInfo* pInfo);
    // Stretches the bands onto the page with title, caption and scale
    // bar: 1 or 0 (its message shown, the bands released).
    int Print(CDC* pDC, CPrintInfo* pInfo);
    // The printer could not start or take the page: told as a failed print.
    void TellPageFailed();
    // The document's title back; every band released.
    void FreeBands();
    void DeleteBands();

    int GetBandCount() const { return static_cast<int>(m_bands.size()); }
    int GetRows() const { return m_nRows; }
    int GetColumns() const { return m_nColumns; }
    const CRect& GetSource() const { return m_rcSource; }
    const CRect& GetMapArea() const { return m_rcMapArea; }

private:
    struct CBand {
        CRect rect;
        std::unique_ptr<CDC> pDC;
        std::unique_ptr<CBitmap> pBitmap;
        HGLOBAL hDib = 0;
    };

    int PrintPages(CKivPage* pBlock);
    // Each band's map and overlays drawn, or the atlas page drawn into the
    // only band.
    void RenderBands(CKivPage* pBlock, CPalette* pPalette);
    int StretchBands(CDC* pDC, int nColumns, int nRows);
    void ShowMessage(const char* lpszText);
    void SetDocumentTitle(const CString& title);
    CString GetDocumentTitle() const;
    // The ground size of the source measured again, so that a run without
    // the sheet never prints the scale bar of an earlier map position.
    void RefreshGroundSize();

    CRect m_rcSource;
    std::vector<CBand> m_bands;
    CRect m_rcMapArea;
    CPalette* m_pActivePalette = nullptr;
    int m_nResolution = 0;
    double m_dPixelsX = 0;
    double m_dPixelsY = 0;
    CString m_strSavedTitle;
    int m_nRows = 1;
    int m_nColumns = 1;
};
