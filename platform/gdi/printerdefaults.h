#pragma once
// The printer the program prints on and what the old platform's device
// mode told of it: paper, orientation, print quality, and the driver's
// paper list. For a user that printer is the CUPS default printer; a test
// puts a PDF file at a chosen paper and resolution in its place, or takes
// every printer away.
// User-interface thread only.

#include "platform/core/rect.h"

#include <QString>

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

// The printer of the choice below, set up with its paper, orientation and
// resolution; none when there is no printer.
std::unique_ptr<QPrinter> CreateDefaultPrinter();

// Names the printer CreateDefaultPrinter would make now: another key means
// another printer (the default printer changed, or the choice below); empty
// when there is none.
std::string DefaultPrinterKey();

// What the printer prints with. The print quality is the resolution unless
// the choice below names a device constant for it.
void ReadPrinterDefaults(const QPrinter& printer, CPrinterDefaults& defaults);

// The printers later CreateDefaultPrinter calls make: the CUPS default
// printer (what a user has, and the start), a PDF file, or none.
void UseSystemDefaultPrinter();
void UsePdfPrinter(const QString& path, short paperCode, short orientation, int dotsPerInch,
                   short printQuality = 0);
void UseNoPrinter();
