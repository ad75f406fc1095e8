// The frame's print setup: the print job made ready for the view's map and
// the print settings sheet shown.

#include "mainframe.h"

#include "kivapp.h"
#include "kivdoc.h"
#include "kivview.h"

#include "app/overlays/kivprmaindlg.h"
#include "foundation/kivbookcatalog.h"
#include "foundation/kivbookshelf.h"
#include "foundation/kivpalettefile.h"
#include "platform/core/exceptions.h"
#include "platform/text/cp932.h"
#include "platform/win/commandids.h"

// The palette ID serves as an index into m_palettes, held within its bounds: with three palettes,
// ID 7 gives the last one, and a negative ID gives the first. The empty shelf has to be ruled out
// first, since size() - 1 would wrap round on it. The pointer is still the shelf's own, so callers
// must not delete it.
CPalette* MapPalette(const CKivBookShelf& shelf, SHORT nPaletteID)
{
    if (shelf.m_palettes.empty())
        return nullptr;
    const size_t index = nPaletteID >= 0 ? static_cast<size_t>(nPaletteID) : 0;
    return shelf.m_palettes[std::min(index, shelf.m_palettes.size() - 1)]->m_pPalette.get();
}

// Returns the book of the area, from the opening already held if there is one, else newly opened.
// Null means no shelf, no catalogue for the code, or an opening that failed; a CException ends
// here as null and does not reach the caller.
CKivBook* CMainFrame::OpenPrintBook(const CString& areaCode)
{
    CKivApp* app = GetKivApp();
    if (!app || !app->m_pBookShelf)
        return nullptr;
    CKivBookShelf& shelf = *app->m_pBookShelf;
    // Added and installed books lie in separate catalogues, and the area printed before may be in
    // the other one, so the choice is made for each code separately.
    const auto catalogueOf = [&shelf](const CString& code) {
        return shelf.IsAddedBook(code) ? shelf.m_pAdded.get() : shelf.m_pInstalled.get();
    };
    CKivBookCatalog* catalogue = catalogueOf(areaCode);
    if (!catalogue)
        return nullptr;
    if (m_strPrintBook == areaCode)
        if (CKivBook* book = catalogue->Lookup(areaCode))
            return book;
    // The frame holds one opening, of the area printed last: the book of an
    // area printed before is let go, or every area printed would stay loaded
    // for the rest of the run. The job's block lay in that book.
    if (!m_strPrintBook.IsEmpty() && m_strPrintBook != areaCode) {
        if (CKivBookCatalog* previous = catalogueOf(m_strPrintBook))
            previous->CloseBook(m_strPrintBook);
        // The name goes before the new opening is tried, so a failure does not leave the name of a
        // closed book behind. Both block pointers are cleared with it, as DoPrintSetup would
        // otherwise compare or restore a page of the closed book.
        m_strPrintBook.Empty();
        m_printJob.m_pBlock = nullptr;
        m_pLastCenterBlock = nullptr;
    }
    try {
        CKivBook* book = catalogue->OpenBook(areaCode);
        if (book)
            m_strPrintBook = areaCode;
        return book;
    } catch (const CException&) {
        return nullptr;
    }
}

// Readies m_printJob for the active view, then either prints or previews at once and returns
// PrintPage's result, or shows the settings sheet and returns its result. It returns 0 when there
// is no view, document, shelf or area code.
int CMainFrame::DoPrintSetup(int nWay)
{
    auto* view = dynamic_cast<CKivView*>(GetActiveView());
    CKivDoc* doc = view ? view->GetDocument() : nullptr;
    CKivApp* app = GetKivApp();
    if (!doc || !app || !app->m_pBookShelf || doc->m_map.GetAreaCode().IsEmpty())
        return 0;
    CRect selection;
    view->GetSelectionRect(selection);
    selection.NormalizeRect();
    // A selection on the map wins and replaces the held band. Without one, a fresh setup drops the
    // band, while the other ways use it again.
    if (!selection.IsRectEmpty()) {
        view->GetSelectedCorners(m_printBand);
        m_bPrintBandHeld = TRUE;
    } else if (nWay == kFreshSetup || !m_bPrintBandHeld) {
        m_bPrintBandHeld = FALSE;
    } else {
        // The band is kept as map positions, so its corners are turned into the view's present
        // coordinates on each use. If either corner cannot be converted, the rectangle stays empty
        // and the job runs without a selection.
        LONG x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (doc->m_map.GetLogPoint(m_printBand[0], m_printBand[1], &x1, &y1) &&
            doc->m_map.GetLogPoint(m_printBand[2], m_printBand[3], &x2, &y2))
            selection.SetRect(x1, y1, x2, y2);
        selection.NormalizeRect();
    }
    StartMapSelection();
    CKivBook* book = OpenPrintBook(doc->m_map.GetAreaCode());
    m_printJob.m_pImageTool = &view->m_memoryBitmap;
    m_printJob.m_pMessageDlg = &m_dlgPrintMessage;
    m_printJob.m_pPalette = MapPalette(*app->m_pBookShelf, doc->m_map.GetPaletteID());

    if (nWay == kFreshSetup) {
        // The old selection state and block are read before Init and the lines after it overwrite
        // them; the test below needs both.
        const BOOL hadSelection = m_printJob.m_bSelection;
        CKivPage* storedBlock = m_printJob.m_pBlock;
        m_printJob.Init(book, &doc->m_map, selection, view);
        m_printJob.m_bSelection = !selection.IsRectEmpty();
        m_printJob.m_nRangeMode = m_printJob.m_bSelection ? 1 : 0;
        CKivPage* centre = m_printJob.GetCenterBlock();
        // A fresh setup returns to the block held before as long as the centre block and the
        // presence of a selection are the same as last time. If either changed, it starts from the
        // new centre.
        if (m_printJob.m_bSelection != hadSelection || centre != m_pLastCenterBlock) {
            m_printJob.m_pBlock = centre;
        } else {
            m_printJob.m_pBlock = storedBlock;
            m_printJob.m_pBlock = m_printJob.GetPrintBlock();
        }
        m_pLastCenterBlock = centre;
    } else {
        m_printJob.Attach(book, &doc->m_map, selection, view);
        m_printJob.m_bSelection = !selection.IsRectEmpty();
        // A job without a selection falls back to range mode 0. With one, the mode set earlier
        // stands, unlike a fresh setup, which sets it to 1.
        if (!m_printJob.m_bSelection)
            m_printJob.m_nRangeMode = 0;
        m_printJob.m_pBlock = m_printJob.GetPrintBlock();
    }
    // Printing uses up the band; a preview keeps it, so that a print after it covers the same
    // area.
    if (nWay == kPrint)
        m_bPrintBandHeld = FALSE;
    if (nWay == kPrint || nWay == kPreview)
        return m_printJob.PrintPage();

    // With printers but no default one, the user chooses one first: the
    // sheet lays the page out on a printer's paper.
    app->ChoosePrinterIfNone(FALSE);
    CKivPrMainDlg sheet(platform::text::Cp932Literal("印刷設定").c_str(), this);
    sheet.SetSettings(m_printJob);
    const int result = static_cast<int>(sheet.DoModal());
    // The settings go into m_printJob before any command is posted, because the print or preview
    // started by that command works on the same job. The message is posted, so it is handled after
    // this method has returned, and the band stays held for it.
    m_printJob.ApplySettings(sheet.GetSettings());
    if (result == ID_FILE_PRINT || result == ID_FILE_PRINT_PREVIEW)
        PostMessage(WM_COMMAND, static_cast<WPARAM>(result));
    else
        m_bPrintBandHeld = FALSE;
    return result;
}
