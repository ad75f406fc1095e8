#include "kivview.h"

#include "kivdoc.h"
#include "kivdoctemplate.h"

#include "platform/win/winapp.h"

IMPLEMENT_DYNCREATE(CKivView, CView)

CKivDoc* CKivView::GetDocument() const { return static_cast<CKivDoc*>(m_pDocument); }

void CKivView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    if (m_bInitialUpdated)
        return;
    m_bInitialUpdated = TRUE;
    // The frame settings are loaded once, through the application's template.
    CWinApp* app = AfxGetApp();
    POSITION pos = app ? app->GetFirstDocTemplatePosition() : nullptr;
    if (auto* docTemplate = pos ? dynamic_cast<CKivDocTemplate*>(app->GetNextDocTemplate(pos)) : nullptr)
        docTemplate->LoadFrameSettings();
}

void CKivView::OnDraw(CDC*) {}
