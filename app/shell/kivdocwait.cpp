// The document's wait window: made once the view stands, closed with the
// document.

#include "kivdoc.h"
#include "waitwindow.h"

std::atomic<bool>* CKivDoc::ShowWaitWindow()
{
    if (!m_pWaitThread) {
        m_pWaitThread = std::make_unique<CUIThread>(&m_bWaiting);
        m_pWaitThread->InitInstance();
    }
    m_pWaitThread->ShowWaitWindow();
    return &m_bWaiting;
}

void CKivDoc::HideWaitWindow()
{
    if (m_pWaitThread)
        m_pWaitThread->HideWaitWindow();
}

void CKivDoc::PumpWaitWindow()
{
    if (m_pWaitThread)
        m_pWaitThread->Pump();
}
