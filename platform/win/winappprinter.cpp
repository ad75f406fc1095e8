/*
 * Finds the printer to print on and keeps the user's print setup across starts. ReadPrintSetup
 * loads the choice into the m_strChosen members and m_nChosenOrientation, and it must run before
 * the first GetPrinter for a kept choice to count. GetPrinter matches the choice with the printers
 * there are and has ApplyPrintSetup dress each new QPrinter; OnFilePrintSetup replaces the choice
 * and writes it back. What cannot be honoured is collected in m_strPrintSetupNotice until
 * TakePrintSetupNotice hands it out.
 */
#include "winapp.h"

#include "messagebox.h"
#include "printsetupdialog.h"

#include "platform/gdi/printerdefaults.h"
#include "platform/text/cp932.h"

#include "platform/text/qtext.h"

#include <QPrinter>

#include <algorithm>

namespace {

// Where the print setup's choice is kept: the orientation as the device
// mode's value, the paper by its page size key, the source by the print
// server's keyword. A file from before the paper and source were kept
// holds the printer and orientation only: the printer's own paper and
// source then.
constexpr const char* kPrintSetupSection = "Print Setup";
constexpr const char* kPrinterEntry = "Printer";
constexpr const char* kOrientationEntry = "Orientation";
constexpr const char* kPaperSizeEntry = "PaperSize";
constexpr const char* kPaperSourceEntry = "PaperSource";

QString ProfileText(CWinApp& app, const char* entry)
{
    // A missing entry reads as empty text, which the members take to mean the printer's own
    // setting.
    return platform::text::ToQString(app.GetProfileString(kPrintSetupSection, entry, "").view());
}

} // namespace

void CWinApp::ReadPrintSetup()
{
    m_strChosenPrinter = ProfileText(*this, kPrinterEntry);
    const int orientation = static_cast<int>(GetProfileInt(kPrintSetupSection, kOrientationEntry, 0));
    // A value other than the two known orientations becomes 0, so a damaged entry leaves the
    // printer's own orientation in force.
    m_nChosenOrientation =
        orientation == DMORIENT_PORTRAIT || orientation == DMORIENT_LANDSCAPE ? static_cast<short>(orientation) : 0;
    m_strChosenPaper = ProfileText(*this, kPaperSizeEntry);
    m_strChosenSource = ProfileText(*this, kPaperSourceEntry);
}

void CWinApp::ApplyPrintSetup(QPrinter& printer, const QString& name)
{
    if (!m_strChosenPaper.isEmpty()) {
        const QList<QPageSize> papers = PrinterPaperSizes(name);
        const auto kept = std::find_if(papers.begin(), papers.end(),
                                       [&](const QPageSize& paper) { return paper.key() == m_strChosenPaper; });
        // A paper the printer lacks leaves its present page size alone, and the notice names that
        // size. Orientation and source are still applied.
        if (kept != papers.end())
            printer.setPageSize(*kept);
        else
            m_strPrintSetupNotice += QStringLiteral("保存されている用紙「%1」はプリンタ「%2」にありません。"
                                                    "プリンタの既定の用紙「%3」で印刷します。\n")
                                         .arg(m_strChosenPaper, name, printer.pageLayout().pageSize().name());
    }
    if (m_nChosenOrientation)
        printer.setPageOrientation(m_nChosenOrientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape
                                                                               : QPageLayout::Portrait);
    if (!m_strChosenSource.isEmpty()) {
        const QList<CPaperSource> sources = PrinterPaperSources(name);
        const bool offered = std::any_of(sources.begin(), sources.end(), [&](const CPaperSource& source) {
            return source.keyword == m_strChosenSource;
        });
        // An empty keyword returns the printer to its own source when the kept one is not offered.
        SetPaperSource(printer, offered ? m_strChosenSource : QString());
        if (!offered)
            m_strPrintSetupNotice += QStringLiteral("保存されている給紙方法「%1」はプリンタ「%2」にありません。"
                                                    "プリンタの既定の給紙方法で印刷します。\n")
                                         .arg(m_strChosenSource, name);
    }
}

QPrinter* CWinApp::GetPrinter()
{
    std::string key = m_strChosenPrinter.isEmpty() ? std::string() : PrinterKey(m_strChosenPrinter);
    // A chosen printer the print server no longer has gives way to the default.
    if (key.empty()) {
        if (!m_strChosenPrinter.isEmpty())
            m_strPrintSetupNotice += QStringLiteral("保存されているプリンタ「%1」が見つかりません。"
                                                    "通常使うプリンタで印刷します。\n")
                                         .arg(m_strChosenPrinter);
        // Clearing the name makes later calls follow the default printer without repeating the
        // notice. The profile is not touched here, so the next start tries the kept printer again.
        m_strChosenPrinter.clear();
        key = PrinterKey();
    }
    // An unchanged key returns the same QPrinter, settings included; the kept choice is applied
    // below to newly made printers only.
    if (m_pPrinter && key == m_strPrinterKey)
        return m_pPrinter.get();
    // Pointers handed out earlier stay valid because the old printer is moved aside, not
    // destroyed. The move also leaves m_pPrinter null, which is the right answer if no new printer
    // follows.
    if (m_pPrinter)
        m_retiredPrinters.push_back(std::move(m_pPrinter));
    m_strPrinterKey = key;
    if (!key.empty())
        m_pPrinter = CreatePrinter(m_strChosenPrinter);
    if (m_pPrinter)
        ApplyPrintSetup(*m_pPrinter, m_strChosenPrinter.isEmpty() ? DefaultPrinterName() : m_strChosenPrinter);
    return m_pPrinter.get();
}

CString CWinApp::TakePrintSetupNotice()
{
    // Each message ends in a line break, so trimming removes the one after the last.
    const CString notice(platform::text::FromQString(m_strPrintSetupNotice.trimmed()).c_str());
    m_strPrintSetupNotice.clear();
    return notice;
}

QPrinter* CWinApp::ChoosePrinterIfNone(BOOL bTellNone)
{
    if (QPrinter* printer = GetPrinter())
        return printer;
    if (!bTellNone && AvailablePrinters().isEmpty())
        return nullptr;
    // The setup returns nothing, so GetPrinter is asked again. With printers but no default, a
    // cancelled dialog leaves it null, and a chosen printer is found.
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
    // Read after GetPrinter, which clears m_strChosenPrinter when that printer has gone; the
    // dialog then starts on the default.
    const QString current = m_strChosenPrinter.isEmpty() ? DefaultPrinterName() : m_strChosenPrinter;
    CPrintSetupDialog dialog(printers, current, printer ? printer->pageLayout() : QPageLayout(),
                             printer ? PaperSourceOf(*printer) : QString(), m_pMainWnd);
    if (dialog.DoModal() != IDOK)
        return;
    const QPageLayout& layout = dialog.GetPageLayout();
    m_nChosenOrientation = layout.orientation() == QPageLayout::Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    m_strChosenPaper = layout.pageSize().key();
    m_strChosenSource = dialog.GetPaperSource();
    // A different printer, or the first one, is made by GetPrinter, which applies the choice
    // stored just above. The same printer would come back from GetPrinter unchanged, so it has the
    // choice applied directly.
    if (dialog.GetPrinterName() != current || !printer) {
        m_strChosenPrinter = dialog.GetPrinterName();
        GetPrinter();
    } else {
        ApplyPrintSetup(*printer, current);
    }
    // What the user has just chosen needs no word on an earlier choice.
    m_strPrintSetupNotice.clear();
    // The name is written empty if the user kept the default printer. With default A and landscape
    // chosen, a later default B is followed, and landscape goes with it.
    WriteProfileString(kPrintSetupSection, kPrinterEntry, platform::text::FromQString(m_strChosenPrinter).c_str());
    WriteProfileInt(kPrintSetupSection, kOrientationEntry, m_nChosenOrientation);
    WriteProfileString(kPrintSetupSection, kPaperSizeEntry, platform::text::FromQString(m_strChosenPaper).c_str());
    WriteProfileString(kPrintSetupSection, kPaperSourceEntry,
                       platform::text::FromQString(m_strChosenSource).c_str());
}
