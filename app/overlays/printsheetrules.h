#pragma once
// The rules of the print settings sheet that need no window: the paper
// and resolution a printer's defaults give, which of atlas size and the
// window or page the user may choose, the page titles of the atlas, the
// margin limits, the map's size on paper, the fitting scale and centring.
// Pure functions.

#include "printjob.h"

#include "platform/core/cstring.h"
#include "platform/gdi/printerdefaults.h"

// The paper in millimetres for the printer's orientation and the printer's
// dots an inch.
struct CPrinterPaperSize {
    int nWidth = 0;
    int nHeight = 0;
    int nDotsX = 0;
    int nDotsY = 0;
};

// A print quality given as a device constant takes its resolution from
// that constant and its paper from the sheet's own table (A3 to B5);
// otherwise the resolution and the driver's paper list answer. FALSE, with
// a paper of 0 x 0, for a paper code the table does not hold.
BOOL PaperOfPrinter(const CPrinterDefaults& defaults, CPrinterPaperSize& paper);

// Whether the size (nFlag 1) or the window-or-page choice (nFlag 0) may
// be made, changing the modes where the situation forces one.
int CanChooseArea(BOOL bAtlasPage, BOOL bSelection, int& nSizeMode, int& nRangeMode, int nFlag);

// The title of an atlas page (CP932) from its page number text and its
// name; TRUE when the block is an atlas page at all.
BOOL BuildPageTitle(const CString& pageText, const CString& name, BOOL bBookHasPages, BOOL bLayerNumbersPages,
                    CString& title);

// The number an atlas page is sorted by, and whether it is a right page
// (left pages of a number come first).
int PageNumberOf(const CString& pageText, BOOL& bRight);

// A margin whose sum with the opposite one would leave less than a tenth
// of the paper is cut to what remains.
int LimitMargin(int nMargin, int nOpposite, int nPaper);

// The map's size on paper in millimetres, truncated: a display-size
// source's pixels are 25.4 / R millimetres a pixel at the screen.
CSize MapSizeOnPaper(int nScale, BOOL bDisplaySize, CSize source, int nResolution);

// The largest scale (percent, never above the current one) at which a
// map of mapAt100 millimetres fits the paper less the margins, 10 mm kept
// below for the scale bar; -1 when no space is left at all.
int FitScale(int nScale, CSize mapAt100, int nPaperWidth, int nPaperHeight, const CRect& margins, BOOL bScaleBar);

// The scale at which an atlas page of that size fits 168 x 225 mm, its
// smaller side across the smaller measure.
int AtlasFitScale(CSize pageAt100);

// The margins of a centred direction set so that the map stands in the
// middle of the paper (10 where the map is larger).
void CenterMargins(CPrintSettings& settings);
