/*
 * Ties a window to a document and gives it one drawing path for screen and paper. Creation
 * attaches the view to the document in the creation context, and destruction detaches it. OnPaint
 * and the base OnPrint both end in OnDraw. PrintDocument and DoPrintPreview share PrintPages, and
 * both need the printer already set in the CPrintInfo, as DoPreparePrinting does.
 */
#include "view.h"

#include "document.h"
#include "framewnd.h"
#include "messagebox.h"
#include "printinfo.h"
#include "printingdialog.h"
#include "printpreview.h"
#include "winapp.h"
#include "windowdc.h"

#include "platform/gdi/printerdc.h"
#include "platform/text/cp932.h"
#include "platform/text/qtext.h"

#include <QPrinter>

IMPLEMENT_DYNAMIC(CView, CWnd)

CView::CView() = default;

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

int CView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // lpCreateParams is cast unchecked, so whoever creates a view passes a CCreateContext there or
    // null. The document is joined after the base has succeeded, so a window that failed is not
    // added to it.
    if (auto* context = static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams); context && context->m_pCurrentDoc)
        context->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

void CView::OnActivateView(BOOL, CView*, CView*) {}

void CView::OnPaint()
{
    CPaintDC dc(this);
    OnDraw(&dc);
}

// The view must therefore live on the heap, and nothing may touch it after this call.
void CView::PostNcDestroy() { delete this; }

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CView::OnPrint(CDC* pDC, CPrintInfo*) { OnDraw(pDC); }

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

void CView::OnEndPrintPreview(CDC*, CPrintInfo*) {}

void CView::OnPrintPageFailed(CDC*, CPrintInfo*) {}

CPrintPreviewDlg* CView::GetPrintPreview() const
{
    // The preview object can outlast its window, so the window handle decides whether a preview is
    // showing.
    return m_pPreview && m_pPreview->GetSafeHwnd() ? m_pPreview.get() : nullptr;
}

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    // Without a printer the old platform's print dialog came up for the
    // user to choose one; the print setup does that here, or says there is
    // none.
    CWinApp* app = AfxGetApp();
    pInfo->m_pPrinter = app ? app->ChoosePrinterIfNone(TRUE) : nullptr;
    return pInfo->m_pPrinter != nullptr;
}

BOOL CView::PrintPages(CDC* pDC, CPrintInfo* pInfo)
{
    auto* printer = static_cast<CPrinterDC*>(pDC);
    // Both conditions are read anew before each page, so OnPrint can end the run. If it clears the
    // flag on page 2 of 5, page 2 is still finished, page 3 is not begun and the result is TRUE:
    // stopping early is no failure.
    for (pInfo->m_nCurPage = 1; pInfo->m_nCurPage <= pInfo->GetMaxPage() && pInfo->m_bContinuePrinting;
         ++pInfo->m_nCurPage) {

        if (printer->StartPage() <= 0) {
            OnPrintPageFailed(pDC, pInfo);
            return FALSE;
        }
        pInfo->m_rectDraw.SetRect(0, 0, pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
        OnPrint(pDC, pInfo);
        if (printer->EndPage() <= 0) {
            OnPrintPageFailed(pDC, pInfo);
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CView::PrintDocument(CPrintInfo* pInfo)
{
    CPrinterDC dc(pInfo->m_pPrinter);
    OnBeginPrinting(&dc, pInfo);
    BOOL printed = FALSE;
    // OnBeginPrinting can call the run off by clearing the flag; no document is started then, but
    // OnEndPrinting still runs to match it.
    if (pInfo->m_bContinuePrinting) {
        const CString title = m_pDocument ? m_pDocument->GetTitle() : CString();
        QPrinter& printer = *pInfo->m_pPrinter;
        const QString port = printer.outputFileName().isEmpty() ? QStringLiteral("CUPS") : printer.outputFileName();
        CWnd* main = AfxGetMainWnd();
        CPrintingDialog printing(title, CString(platform::text::FromQString(printer.printerName()).c_str()),
                                 CString(platform::text::FromQString(port).c_str()), main);
        if (main)
            main->EnableWindow(FALSE);
        printing.Create(CPrintingDialog::IDD, main);
        if (dc.StartDoc(title.GetString()) <= 0) {
            AfxMessageBox(platform::text::Cp932Literal("印刷を開始できませんでした。").c_str());
        } else if (PrintPages(&dc, pInfo)) {
            printed = dc.EndDoc() > 0;
        } else {
            dc.AbortDoc();
        }
        // Enabled before the printing window goes, so that the main window can take the activation
        // back.
        if (main)
            main->EnableWindow(TRUE);
        printing.DestroyWindow();
    }
    OnEndPrinting(&dc, pInfo);
    return printed;
}

BOOL CView::DoPrintPreview(UINT nIDToolBar, std::unique_ptr<CPrintInfo> pInfo)
{
    m_pPreview.reset();
    auto dc = std::make_unique<CPrinterDC>(pInfo->m_pPrinter, true);
    OnBeginPrinting(dc.get(), pInfo.get());
    if (!pInfo->m_bContinuePrinting || dc->StartDoc("") <= 0 || !PrintPages(dc.get(), pInfo.get())) {
        OnEndPrinting(dc.get(), pInfo.get());
        OnEndPrintPreview(dc.get(), pInfo.get());
        return FALSE;
    }
    dc->EndDoc();
    // Ownership moves into the dialog below, so plain pointers are kept for the end calls in case
    // Create fails. The dialog is reset after those calls, because it owns the objects they use.
    CPrintInfo* info = pInfo.get();
    CDC* pDC = dc.get();
    m_pPreview = std::make_unique<CPrintPreviewDlg>(this, nIDToolBar, std::move(pInfo), std::move(dc));
    if (!m_pPreview->Create(nIDToolBar, GetTopLevelParent())) {
        OnEndPrinting(pDC, info);
        OnEndPrintPreview(pDC, info);
        m_pPreview.reset();
        return FALSE;
    }
    return TRUE;
}
