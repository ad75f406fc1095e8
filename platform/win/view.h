#pragma once
// CView: a child window of a frame that shows a document. It paints itself
// (a backing image, see CWnd) through OnDraw, and takes commands before its
// document. The frame that holds it deletes it with its window.
//
// Printing: a view runs the framework's print sequence (PrintDocument) or
// its preview (DoPrintPreview) on the application's printer; both call
// OnBeginPrinting, OnPrint for each page with the page's printable
// rectangle in CPrintInfo::m_rectDraw, and OnEndPrinting; a preview calls
// OnEndPrintPreview when its window closes. User-interface thread only.

#include "wnd.h"

#include <memory>

class CDC;
class CDocument;
class CPrintPreviewDlg;
struct CPrintInfo;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    // The first update after the frame shows; the base calls OnUpdate.
    virtual void OnInitialUpdate();
    // The document changed; the base repaints the whole view.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // The base prepares the application's printer (DoPreparePrinting).
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    // The base draws the view (OnDraw).
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo);
    // A page could not be started or handed to the printer (its image not
    // made at the printer's paper and resolution); the base tells nothing.
    virtual void OnPrintPageFailed(CDC* pDC, CPrintInfo* pInfo);

    // The preview window while it shows; NULL otherwise.
    CPrintPreviewDlg* GetPrintPreview() const;

protected:
    // Takes the application's printer; FALSE when there is none.
    BOOL DoPreparePrinting(CPrintInfo* pInfo);
    // The pages from the first to the last on the prepared printer:
    // OnBeginPrinting; the main window disabled and the printing window
    // shown; the document started (a failure shows the framework's
    // message), each page printed, the document ended, or abandoned after a
    // page that failed; the main window enabled again, then OnEndPrinting.
    // FALSE when nothing was printed.
    BOOL PrintDocument(CPrintInfo* pInfo);
    // Prints on a preview context (the run's record is taken over) and
    // shows the pages in the preview window, whose tool bar is dialog
    // nIDToolBar. FALSE when the preview cannot open; then the view's end
    // of printing has run.
    BOOL DoPrintPreview(UINT nIDToolBar, std::unique_ptr<CPrintInfo> pInfo);

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    // Paints the invalid part of the backing image through OnDraw.
    void OnPaint() override;
    void PostNcDestroy() override;

    CDocument* m_pDocument = nullptr;

private:
    // Each page between the context's StartDoc and EndDoc; FALSE when one
    // failed.
    BOOL PrintPages(CDC* pDC, CPrintInfo* pInfo);

    std::unique_ptr<CPrintPreviewDlg> m_pPreview;

    friend class CDocument;
};
