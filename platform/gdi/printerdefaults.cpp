/*
 * Makes QPrinter objects and answers questions about printers according to one process-wide
 * choice: the system's printers, a single PDF file, or none. The Use functions replace that choice
 * and raise a counter; the queries and CreatePrinter read the choice afresh at each call. The
 * default resolution and the paper sources are asked of the CUPS library directly. A job's paper
 * source is kept in the print engine's option list, not here. The shared choice has no lock.
 */
#include "printerdefaults.h"

#include "papersize.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPrinter>
#include <QPrintEngine>
#include <QPrinterInfo>

#include <cups/cups.h>

#include <cmath>

namespace {

// The fields after kind matter only for the PDF choice. A printQuality of 0 means none was named,
// and the resolution is reported instead.
struct CPrinterChoice {
    enum Kind { system, pdf, none } kind = system;
    QString path;
    short paperCode = 9;
    short orientation = DMORIENT_PORTRAIT;
    int dotsPerInch = 300;
    short printQuality = 0;
};

// The one printer of the PDF choice.
const QString kPdfPrinter = QStringLiteral("PDF");

CPrinterChoice& Choice()
{
    static CPrinterChoice choice;
    return choice;
}

// Counts the choices made, so that each names printers of its own.
unsigned& ChoiceNumber()
{
    static unsigned number = 0;
    return number;
}

// A page size as the old platform's paper list gave it: tenths of a
// millimetre, portrait.
POINT TenthsOfMillimetre(const QPageSize& size)
{
    // Rounded, not cut off, since the product may fall just under a whole number: 210 by 297
    // millimetres give 2100 by 2970.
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

// Runs use with what the print server tells of the CUPS printer; false
// when it has no such printer.
template <typename Use>
bool WithDestInfo(const QString& name, Use use)
{
    // The destination and its info are owned here and freed once use returns, so use must copy
    // whatever it keeps. A destination found without info also gives false, and use is then not
    // run.
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.toUtf8().constData(), nullptr);
    if (!dest)
        return false;
    cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
    if (info) {
        use(dest, info);
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    return info != nullptr;
}

// The CUPS printer's default resolution in dots an inch; 0 when it tells
// none.
int DefaultResolutionOf(const QString& name)
{
    int dotsPerInch = 0;
    WithDestInfo(name, [&](cups_dest_t* dest, cups_dinfo_t* info) {
        if (ipp_attribute_t* value = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "printer-resolution")) {
            int y = 0;
            ipp_res_t units = IPP_RES_PER_INCH;
            const int x = ippGetResolution(value, 0, &y, &units);
            // A resolution told per centimetre is converted: 118 times 2.54 is 299.72, rounded to
            // 300.
            dotsPerInch = units == IPP_RES_PER_INCH ? x : static_cast<int>(std::lround(x * 2.54));
        }
    });
    return dotsPerInch;
}

// Where Qt's CUPS print engine keeps the options it hands the print server
// with each job, as name and value pairs.
const auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
const QString kMediaSource = QStringLiteral("media-source");

} // namespace

void UseSystemDefaultPrinter()
{
    Choice() = CPrinterChoice();
    ++ChoiceNumber();
}

void UsePdfPrinter(const QString& path, short paperCode, short orientation, int dotsPerInch, short printQuality)
{
    Choice() = CPrinterChoice{CPrinterChoice::pdf, path, paperCode, orientation, dotsPerInch, printQuality};
    // Counted even when the arguments repeat the last ones, so a key taken before this call does
    // not match one taken after it.
    ++ChoiceNumber();
}

void UseNoPrinter()
{
    Choice() = CPrinterChoice();
    Choice().kind = CPrinterChoice::none;
    ++ChoiceNumber();
}

QStringList AvailablePrinters()
{
    switch (Choice().kind) {
    case CPrinterChoice::none: return {};
    case CPrinterChoice::pdf: return {kPdfPrinter};
    case CPrinterChoice::system: break;
    }
    return QPrinterInfo::availablePrinterNames();
}

QString DefaultPrinterName()
{
    switch (Choice().kind) {
    case CPrinterChoice::none: return {};
    case CPrinterChoice::pdf: return kPdfPrinter;
    case CPrinterChoice::system: break;
    }
    return QPrinterInfo::defaultPrinterName();
}

std::string PrinterKey(const QString& name)
{
    // An empty name is resolved first, so the key follows a change of the default printer and
    // equals the key of that printer asked for by name.
    const QString printer = name.isEmpty() ? DefaultPrinterName() : name;
    if (printer.isEmpty() || !AvailablePrinters().contains(printer))
        return {};
    // The choice number keeps equal names apart: if the first two choices made are both PDF files,
    // the keys are 1:PDF and then 2:PDF.
    return std::to_string(ChoiceNumber()) + ":" + printer.toStdString();
}

std::unique_ptr<QPrinter> CreatePrinter(const QString& name)
{
    const CPrinterChoice& choice = Choice();
    switch (choice.kind) {
    case CPrinterChoice::none: return nullptr;
    // The PDF choice answers only to its own name or an empty one; another name gives null, as an
    // unknown system printer does.
    case CPrinterChoice::pdf: return name.isEmpty() || name == kPdfPrinter ? CreatePdfPrinter(choice) : nullptr;
    case CPrinterChoice::system: break;
    }
    const QPrinterInfo info = name.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return nullptr;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    // A new QPrinter keeps the locale's paper where the printer has it too,
    // and prints at 1200 dpi: the printer's own defaults are what the old
    // platform's device mode told, and what the user set up for it.
    printer->setPageSize(info.defaultPageSize());
    if (const int dpi = DefaultResolutionOf(info.printerName()))
        printer->setResolution(dpi);
    return printer;
}

QList<QPageSize> PrinterPaperSizes(const QString& name)
{
    switch (Choice().kind) {
    case CPrinterChoice::none: return {};
    case CPrinterChoice::pdf: {
        // A PDF page takes any paper; these are the ones the program knows.
        QList<QPageSize> sizes;
        for (const short code : {8, 9, 11, 12, 13})
            sizes.append(QPageSize(PageSizeOfPaperCode(code)));
        return sizes;
    }
    case CPrinterChoice::system: break;
    }
    return QPrinterInfo::printerInfo(name).supportedPageSizes();
}

void ReadPrinterDefaults(const QPrinter& printer, CPrinterDefaults& defaults)
{
    const QPageLayout layout = printer.pageLayout();
    defaults.dmOrientation =
        layout.orientation() == QPageLayout::Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    defaults.dmPaperSize = PaperCodeOfPageSize(layout.pageSize().id());
    const short resolution = static_cast<short>(printer.resolution());
    const CPrinterChoice& choice = Choice();
    // The quality constant comes from the current choice, not from the printer passed in. With 300
    // dots an inch and DMRES_HIGH, dmPrintQuality is -4 while dmYResolution stays 300.
    defaults.dmPrintQuality =
        choice.kind == CPrinterChoice::pdf && choice.printQuality != 0 ? choice.printQuality : resolution;
    defaults.dmYResolution = resolution;
    defaults.papers.clear();
    QList<QPageSize> sizes;
    // The driver's list is asked for only with native output; for a PDF, or when that list is
    // empty, the page size now set is the one paper offered.
    if (printer.outputFormat() == QPrinter::NativeFormat)
        sizes = QPrinterInfo(printer).supportedPageSizes();
    if (sizes.isEmpty())
        sizes.append(layout.pageSize());
    // Papers without a code are left out, so the list can end up empty.
    for (const QPageSize& size : sizes)
        if (const short code = PaperCodeOfPageSize(size.id()))
            defaults.papers.push_back(CPrinterPaper{code, TenthsOfMillimetre(size)});
}

QList<CPaperSource> PrinterPaperSources(const QString& name)
{
    if (Choice().kind != CPrinterChoice::system)
        return {};
    QList<CPaperSource> sources;
    WithDestInfo(name, [&](cups_dest_t* dest, cups_dinfo_t* info) {
        ipp_attribute_t* offered = cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, "media-source");
        // offered may be null; the loop then does not run and the list stays empty.
        for (int i = 0; offered && i < ippGetCount(offered); ++i) {
            const char* keyword = ippGetString(offered, i, nullptr);
            if (!keyword)
                continue;
            const char* shown = cupsLocalizeDestValue(CUPS_HTTP_DEFAULT, dest, info, "media-source", keyword);
            // Copied into QStrings here, before WithDestInfo frees the info. Without a localized
            // name the keyword itself is shown.
            sources.append(CPaperSource{QString::fromUtf8(keyword), QString::fromUtf8(shown ? shown : keyword)});
        }
    });
    return sources;
}

void SetPaperSource(QPrinter& printer, const QString& keyword)
{
    QStringList options = printer.printEngine()->property(kCupsOptions).toStringList();
    // Steps by name and value pairs, so a value that happens to read media-source is not taken for
    // a name. After a removal i stays, because the next pair has moved into its place: of
    // media-source, a, sides, b the first two go, and sides is looked at next at index 0.
    for (qsizetype i = 0; i + 1 < options.size();) {
        if (options[i] == kMediaSource)
            options.remove(i, 2);
        else
            i += 2;
    }
    // An earlier source is gone by now, so at most one is ever listed; an empty keyword leaves the
    // option out altogether.
    if (!keyword.isEmpty())
        options << kMediaSource << keyword;
    printer.printEngine()->setProperty(kCupsOptions, options);
}

QString PaperSourceOf(const QPrinter& printer)
{
    const QStringList options = printer.printEngine()->property(kCupsOptions).toStringList();
    for (qsizetype i = 0; i + 1 < options.size(); i += 2)
        if (options[i] == kMediaSource)
            return options[i + 1];
    return {};
}
