#include "winapp.h"

#include "messagebox.h"
#include "printsetupdialog.h"

#include "platform/gdi/printerdefaults.h"
#include "platform/text/cp932.h"

#include <QPrinter>

QPrinter* CWinApp::GetPrinter()
{
    std::string key = m_strChosenPrinter.isEmpty() ? std::string() : PrinterKey(m_strChosenPrinter);
    // A chosen printer the print server no longer has gives way to the default.
    if (key.empty()) {
        m_strChosenPrinter.clear();
        key = PrinterKey();
    }
    if (m_pPrinter && key == m_strPrinterKey)
        return m_pPrinter.get();
    if (m_pPrinter)
        m_retiredPrinters.push_back(std::move(m_pPrinter));
    m_strPrinterKey = key;
    if (!key.empty())
        m_pPrinter = CreatePrinter(m_strChosenPrinter);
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
    const QStringList printers = AvailablePrinters();
    if (printers.isEmpty()) {
        AfxMessageBox(platform::text::Cp932Literal("プリンタがインストールされていません。\nデスクトップのプリンタの設定"
                                                    "か、CUPS (http://localhost:631/) でプリンタを追加してください。")
                          .c_str(),
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    QPrinter* printer = GetPrinter();
    const QString current = m_strChosenPrinter.isEmpty() ? DefaultPrinterName() : m_strChosenPrinter;
    CPrintSetupDialog dialog(printers, current, printer ? printer->pageLayout() : QPageLayout(), m_pMainWnd);
    if (dialog.DoModal() != IDOK)
        return;
    if (dialog.GetPrinterName() != current || !printer) {
        m_strChosenPrinter = dialog.GetPrinterName();
        printer = GetPrinter();
    }
    if (printer)
        printer->setPageLayout(QPageLayout(dialog.GetPageLayout().pageSize(), dialog.GetPageLayout().orientation(),
                                           printer->pageLayout().margins(), printer->pageLayout().units()));
}
