#pragma once
// CPrintInfo: what the framework's print sequence tells a view about one
// print or preview run. The printer is the application's (CWinApp owns
// it); the record is the run's, made and ended by whoever runs it.
// User-interface thread only.

#include "platform/core/rect.h"

class QPrinter;

struct CPrintInfo {
    void SetMaxPage(UINT nMaxPage) { m_nMaxPage = nMaxPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }

    // The application's printer, set by DoPreparePrinting; NULL before.
    QPrinter* m_pPrinter = nullptr;
    BOOL m_bPreview = FALSE;
    // Printed without asking the user first.
    BOOL m_bDirect = FALSE;
    // Cleared by a view to end the run before (or between) its pages.
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    UINT m_nMaxPage = 0xFFFF;
    // The printable part of the page being printed, in the printer's pixels.
    CRect m_rectDraw;
};
