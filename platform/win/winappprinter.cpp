#include "winapp.h"

#include "platform/gdi/printerdefaults.h"

#include <QPageSetupDialog>
#include <QPrinter>

QPrinter* CWinApp::GetPrinter()
{
    const std::string key = DefaultPrinterKey();
    if (m_pPrinter && key == m_strPrinterKey)
        return m_pPrinter.get();
    if (m_pPrinter)
        m_retiredPrinters.push_back(std::move(m_pPrinter));
    m_strPrinterKey = key;
    if (!key.empty())
        m_pPrinter = CreateDefaultPrinter();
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
