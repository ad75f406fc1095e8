#pragma once
// CPrintingDialog: the framework's modeless window while a document
// prints: the document's title, the printer and its port. The main window
// is disabled while it shows. Pages print without a pause between them,
// so there is nothing to stop: the window has no Cancel. Made and ended by
// the print sequence (CView::PrintDocument). User-interface thread only.

#include "dialog.h"

#include "platform/core/cstring.h"

class CPrintingDialog : public CDialog {
public:
    enum { IDD = 0x7002, IDC_DOCUMENT = 0x7003, IDC_PRINTER = 0x7004, IDC_PORT = 0x7005 };
    // Texts as CP932.
    CPrintingDialog(const CString& document, const CString& printer, const CString& port, CWnd* pParent);

protected:
    BOOL OnInitDialog() override;

private:
    CString m_strDocument;
    CString m_strPrinter;
    CString m_strPort;
};
