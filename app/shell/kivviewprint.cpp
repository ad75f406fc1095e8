// The view's printing: the print settings, print and preview run through
// the frame's print job.

#include "kivview.h"

#include "kivdoc.h"
#include "mainframe.h"

#include "platform/win/cmdui.h"
#include "platform/win/commandids.h"
#include "platform/win/printinfo.h"
#include "platform/win/winapp.h"

#include <memory>

namespace {

// The preview's tool bar.
constexpr UINT kPreviewToolBar = 142;

} // namespace

// A result above 1 sets the flag that ReopenPrintSettings reads; 0 or 1 clears it.
void CKivView::OnPrintSettings()
{
    if (CMainFrame* frame = GetMainFrame())
        m_bReopenPrintSettings = frame->DoPrintSetup(CMainFrame::kFreshSetup) > 1;
}

void CKivView::OnPrintSettingsAgain()
{
    if (CMainFrame* frame = GetMainFrame())
        m_bReopenPrintSettings = frame->DoPrintSetup(CMainFrame::kSetupAgain) > 1;
}

void CKivView::OnUpdatePrintSettings(CCmdUI* pCmdUI) { pCmdUI->Enable(!GetDocument()->m_map.GetAreaCode().IsEmpty()); }

// The command is posted, not sent, so it runs from the message loop after the current handler has
// returned.
void CKivView::ReopenPrintSettings()
{
    if (m_bReopenPrintSettings)
        if (CWnd* main = AfxGetMainWnd())
            main->PostMessage(WM_COMMAND, 32840);
}

void CKivView::OnFilePrint()
{
    CMainFrame* frame = GetMainFrame();
    if (!frame || frame->DoPrintSetup(CMainFrame::kPrint) == 0)
        return;
    CPrintInfo info;
    if (!OnPreparePrinting(&info))
        return;
    PrintDocument(&info);
}

void CKivView::OnFilePrintPreview()
{
    CMainFrame* frame = GetMainFrame();
    if (!frame || frame->DoPrintSetup(CMainFrame::kPreview) < 1) {
        ReopenPrintSettings();
        return;
    }
    auto info = std::make_unique<CPrintInfo>();
    // Must be set before OnPreparePrinting, which otherwise takes the job for direct printing.
    info->m_bPreview = TRUE;
    if (!OnPreparePrinting(info.get()))
        return;
    DoPrintPreview(kPreviewToolBar, std::move(info));
}

BOOL CKivView::OnPreparePrinting(CPrintInfo* pInfo)
{
    pInfo->SetMaxPage(1);
    // Saved before OnBeginPrinting hides the rulers for a preview; OnEndPrinting restores them
    // from this value.
    if (CMainFrame* frame = GetMainFrame())
        m_bSavedScaleRulers = frame->m_bScaleRulers;
    if (!pInfo->m_bPreview)
        pInfo->m_bDirect = TRUE;
    const BOOL prepared = DoPreparePrinting(pInfo);
    // A job that fails here never reaches OnEndPrinting, so the bands are freed on the spot.
    if (!prepared) {
        if (CMainFrame* frame = GetMainFrame())
            frame->m_printJob.FreeBands();
        ReopenPrintSettings();
    }
    return prepared;
}

void CKivView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    if (pInfo->m_bPreview)
        frame->ShowScaleRulers(FALSE);
    if (!frame->m_printJob.LayoutPage(pDC, pInfo)) {
        // The wish to reopen the settings is parked until OnEndPrintPreview puts it back. With the
        // flag cleared, a call of ReopenPrintSettings before then does nothing.
        m_bReopenAfterPreview = m_bReopenPrintSettings;
        m_bReopenPrintSettings = FALSE;
        pInfo->m_bContinuePrinting = FALSE;
        // Called directly to free the bands and, in a preview, to bring back the rulers hidden
        // above.
        OnEndPrinting(pDC, pInfo);
    }
}

void CKivView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (CMainFrame* frame = GetMainFrame())
        frame->m_printJob.Print(pDC, pInfo);
}

void CKivView::OnPrintPageFailed(CDC*, CPrintInfo*)
{
    if (CMainFrame* frame = GetMainFrame())
        frame->m_printJob.TellPageFailed();
}

void CKivView::OnEndPrinting(CDC*, CPrintInfo* pInfo)
{
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    frame->m_printJob.FreeBands();
    // Printing without a preview never hid the rulers, so there is nothing to restore.
    if (pInfo->m_bPreview)
        frame->ShowScaleRulers(m_bSavedScaleRulers);
}

void CKivView::OnEndPrintPreview(CDC*, CPrintInfo*)
{
    // Only a failed page layout sets this; otherwise the flag from the last print setup decides
    // alone.
    if (m_bReopenAfterPreview) {
        m_bReopenPrintSettings = TRUE;
        m_bReopenAfterPreview = FALSE;
    }
    ReopenPrintSettings();
}
