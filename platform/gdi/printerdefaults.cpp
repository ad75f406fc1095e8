#include "printerdefaults.h"

#include "papersize.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

namespace {

struct CPrinterChoice {
    enum Kind { system, pdf, none } kind = system;
    QString path;
    short paperCode = 9;
    short orientation = DMORIENT_PORTRAIT;
    int dotsPerInch = 300;
    short printQuality = 0;
};

CPrinterChoice& Choice()
{
    static CPrinterChoice choice;
    return choice;
}

// A page size as the old platform's paper list gave it: tenths of a
// millimetre, portrait.
POINT TenthsOfMillimetre(const QPageSize& size)
{
    const QSizeF millimetres = size.size(QPageSize::Millimeter);
    return POINT{static_cast<LONG>(std::lround(millimetres.width() * 10)),
                 static_cast<LONG>(std::lround(millimetres.height() * 10))};
}

std::unique_ptr<QPrinter> CreatePdfPrinter(const CPrinterChoice& choice)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(choice.path);
    printer->setResolution(choice.dotsPerInch);
    // A PDF page is printable to its edges.
    printer->setPageLayout(QPageLayout(QPageSize(PageSizeOfPaperCode(choice.paperCode)),
                                       choice.orientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape
                                                                                : QPageLayout::Portrait,
                                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    return printer;
}

} // namespace

void UseSystemDefaultPrinter() { Choice() = CPrinterChoice(); }

void UsePdfPrinter(const QString& path, short paperCode, short orientation, int dotsPerInch, short printQuality)
{
    Choice() = CPrinterChoice{CPrinterChoice::pdf, path, paperCode, orientation, dotsPerInch, printQuality};
}

void UseNoPrinter()
{
    Choice() = CPrinterChoice();
    Choice().kind = CPrinterChoice::none;
}

std::unique_ptr<QPrinter> CreateDefaultPrinter()
{
    const CPrinterChoice& choice = Choice();
    switch (choice.kind) {
    case CPrinterChoice::none: return nullptr;
    case CPrinterChoice::pdf: return CreatePdfPrinter(choice);
    case CPrinterChoice::system: break;
    }
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

void ReadPrinterDefaults(const QPrinter& printer, CPrinterDefaults& defaults)
{
    const QPageLayout layout = printer.pageLayout();
    defaults.dmOrientation =
        layout.orientation() == QPageLayout::Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    defaults.dmPaperSize = PaperCodeOfPageSize(layout.pageSize().id());
    const short resolution = static_cast<short>(printer.resolution());
    const CPrinterChoice& choice = Choice();
    defaults.dmPrintQuality =
        choice.kind == CPrinterChoice::pdf && choice.printQuality != 0 ? choice.printQuality : resolution;
    defaults.dmYResolution = resolution;
    defaults.papers.clear();
    QList<QPageSize> sizes;
    if (printer.outputFormat() == QPrinter::NativeFormat)
        sizes = QPrinterInfo(printer).supportedPageSizes();
    if (sizes.isEmpty())
        sizes.append(layout.pageSize());
    for (const QPageSize& size : sizes)
        if (const short code = PaperCodeOfPageSize(size.id()))
            defaults.papers.push_back(CPrinterPaper{code, TenthsOfMillimetre(size)});
}
