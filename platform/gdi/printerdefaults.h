#pragma once
// The printer the program prints on and what the old platform's device
// mode told of it: paper, orientation, print quality, and the driver's
// paper list. For a user that printer is a CUPS printer, the default one
// or another chosen by name; a test puts a PDF file at a chosen paper and
// resolution in their place, or takes every printer away.
// User-interface thread only.

#include "platform/core/rect.h"

#include <QList>
#include <QPageSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

class QPrinter;

// Print qualities that name no resolution.
enum : short { DMRES_DRAFT = -1, DMRES_LOW = -2, DMRES_MEDIUM = -3, DMRES_HIGH = -4 };
enum : short { DMORIENT_PORTRAIT = 1, DMORIENT_LANDSCAPE = 2 };

// A paper of the driver's list: its code and its portrait size in tenths
// of a millimetre.
struct CPrinterPaper {
    short code = 0;
    POINT size{0, 0};
};

struct CPrinterDefaults {
    short dmOrientation = DMORIENT_PORTRAIT;
    short dmPaperSize = 0;
    short dmPrintQuality = 0;  // dots an inch, or a DMRES_ value
    short dmYResolution = 0;
    std::vector<CPrinterPaper> papers;
};

// The printers a user may choose from, by name: those of the choice below
// (the print server's printers, a test's PDF file, or none).
QStringList AvailablePrinters();
// The name among them of the default printer; empty when there is none.
QString DefaultPrinterName();

// The printer of that name (an empty name: the default printer), set up
// with its paper, orientation and resolution; none when there is no such
// printer.
std::unique_ptr<QPrinter> CreatePrinter(const QString& name = {});

// Names the printer CreatePrinter(name) would make now: another key means
// another printer (the default printer changed, or the choice below); empty
// when there is none.
std::string PrinterKey(const QString& name = {});

// The papers the printer of that name takes.
QList<QPageSize> PrinterPaperSizes(const QString& name);

// A paper source (tray) of a printer: the print server's keyword for it,
// and its name for the user.
struct CPaperSource {
    QString keyword;
    QString name;
};
// The paper sources the printer of that name offers; none for a printer
// that tells none (a PDF file).
QList<CPaperSource> PrinterPaperSources(const QString& name);
// The paper source the printer's jobs ask for, by keyword; an empty
// keyword: the printer's own default.
void SetPaperSource(QPrinter& printer, const QString& keyword);
QString PaperSourceOf(const QPrinter& printer);

// What the printer prints with. The print quality is the resolution unless
// the choice below names a device constant for it.
void ReadPrinterDefaults(const QPrinter& printer, CPrinterDefaults& defaults);

// The printers later CreatePrinter calls make: the CUPS printers with their
// default (what a user has, and the start), a PDF file as the one printer
// and the default, or none.
void UseSystemDefaultPrinter();
void UsePdfPrinter(const QString& path, short paperCode, short orientation, int dotsPerInch,
                   short printQuality = 0);
void UseNoPrinter();
