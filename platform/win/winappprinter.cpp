#include "winapp.h"

#include "platform/gdi/printerdefaults.h"

#include <QPageSetupDialog>
#include <QPrinter>

QPrinter* CWinApp::GetPrinter()
{
    if (!m_bPrinterMade) {
        m_pPrinter = CreateDefaultPrinter();
        m_bPrinterMade = true;
    }
    return m_pPrinter.get();
}

BOOL CWinApp::GetPrinterDeviceDefaults(CPrinterDefaults* pDefaults)
{
    QPrinter* printer = GetPrinter();
    if (!printer || !pDefaults)
        return FALSE;
    ReadPrinterDefaults(*printer, *pDefaults);
    return TRUE;
}

void CWinApp::OnFilePrintSetup()
{
    QPrinter* printer = GetPrinter();
    if (!printer)
        return;
    QPageSetupDialog dialog(printer, m_pMainWnd ? m_pMainWnd->GetWidget() : nullptr);
    dialog.exec();
}
