/*
 * Ties the life of a drawing context to showing what was drawn: the paint context brackets
 * BeginPaint and EndPaint, and the client context asks the window to show the bounds it drew on.
 * Both look the window up again by handle when they end.
 */
#include "windowdc.h"

#include "sysmetrics.h"

#include <QtGui/QImage>

namespace {

int DisplayCaps(const CDC& dc, int index)
{
    switch (index) {
    case HORZRES: return GetSystemMetrics(SM_CXSCREEN);
    case VERTRES: return GetSystemMetrics(SM_CYSCREEN);
    default: return dc.CDC::GetDeviceCaps(index);
    }
}

} // namespace

CPaintDC::CPaintDC(CWnd* pWnd)
    : CDC(pWnd ? pWnd->GetBackingImage() : nullptr), m_hWnd(pWnd ? pWnd->GetSafeHwnd() : 0)
{
    if (!pWnd)
        return;
    pWnd->BeginPaint(&m_ps);
    SetSystemRegion(pWnd->GetPaintRegion());
}

CPaintDC::~CPaintDC()
{
    if (CWnd* pWnd = CWnd::FromHandle(m_hWnd))
        pWnd->EndPaint(&m_ps);
}

int CPaintDC::GetDeviceCaps(int index) const { return DisplayCaps(*this, index); }

CClientDC::CClientDC(CWnd* pWnd)
    : CDC(pWnd ? pWnd->GetBackingImage() : nullptr), m_pImage(pWnd ? pWnd->ShareBackingImage() : nullptr),
      m_hWnd(pWnd ? pWnd->GetSafeHwnd() : 0)
{
}

CClientDC::~CClientDC()
{
    const QRect drawn = TakeDrawnBounds();
    CWnd* pWnd = CWnd::FromHandle(m_hWnd);
    // The image must still be the window's current one: what was drawn on an image the window no
    // longer shows needs no update.
    if (!pWnd || drawn.isEmpty() || pWnd->GetBackingImage() != m_pImage.get())
        return;
    const RECT rect{drawn.left(), drawn.top(), drawn.left() + drawn.width(), drawn.top() + drawn.height()};
    pWnd->FlushBackingImage(&rect);
}

int CClientDC::GetDeviceCaps(int index) const { return DisplayCaps(*this, index); }
