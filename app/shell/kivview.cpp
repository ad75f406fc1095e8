#include "kivview.h"

#include "kivdoc.h"

IMPLEMENT_DYNCREATE(CKivView, CView)

CKivDoc* CKivView::GetDocument() const { return static_cast<CKivDoc*>(m_pDocument); }

void CKivView::OnDraw(CDC*) {}
