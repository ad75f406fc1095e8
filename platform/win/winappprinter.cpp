#include "winapp.h"

#include "messagebox.h"
#include "printsetupdialog.h"

#include "platform/gdi/printerdefaults.h"
#include "platform/text/cp932.h"

#include "platform/text/qtext.h"

#include <QPrinter>

namespace {

// Where the print setup's choice is kept, the orientation as the device
// mode's value.
constexpr const char* kPrintSetupSection = "Print Setup";
constexpr const char* kPrinterEntry = "Printer";
constexpr const char* kOrientationEntry = "Orientation";

} // namespace

void CWinApp::ReadPrintSetup()
{
    m_strChosenPrinter = platform::text::ToQString(GetProfileString(kPrintSetupSection, kPrinterEntry, "").view());
    const int orientation = static_cast<int>(GetProfileInt(kPrintSetupSection, kOrientationEntry, 0));
    m_nChosenOrientation =
        orientation == DMORIENT_PORTRAIT || orientation == DMORIENT_LANDSCAPE ? static_cast<short>(orientation) : 0;
}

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
    if (m_pPrinter && m_nChosenOrientation)
        m_pPrinter->setPageOrientation(m_nChosenOrientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape
                                                                                   : QPageLayout::Portrait);
    return m_pPrinter.get();
}

QPrinter* CWinApp::ChoosePrinterIfNone(BOOL bTellNone)
{
    if (QPrinter* printer = GetPrinter())
        return printer;
    if (!bTellNone && AvailablePrinters().isEmpty())
        return nullptr;
    OnFilePrintSetup();
    return GetPrinter();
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
    m_nChosenOrientation =
        dialog.GetPageLayout().orientation() == QPageLayout::Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    WriteProfileString(kPrintSetupSection, kPrinterEntry, platform::text::FromQString(m_strChosenPrinter).c_str());
    WriteProfileInt(kPrintSetupSection, kOrientationEntry, m_nChosenOrientation);
}
