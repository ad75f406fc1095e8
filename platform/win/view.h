#pragma once
// CView: a child window of a frame that shows a document. It paints itself
// (a backing image, see CWnd) through OnDraw, and takes commands before its
// document. The frame that holds it deletes it with its window. User-
// interface thread only.

#include "wnd.h"

class CDC;
class CDocument;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView() = default;
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    // The first update after the frame shows; the base calls OnUpdate.
    virtual void OnInitialUpdate();
    // The document changed; the base repaints the whole view.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    // Paints the invalid part of the backing image through OnDraw.
    void OnPaint() override;
    void PostNcDestroy() override;

    CDocument* m_pDocument = nullptr;

private:
    friend class CDocument;
};
