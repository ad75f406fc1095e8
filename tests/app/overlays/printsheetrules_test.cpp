/*
 * Checks the rules behind the print sheet: the paper a printer offers, which area choices are
 * open, page titles and page order, and the arithmetic of margins and scales. The rules are free
 * functions fed with plain values, so no dialog or printer takes part. Several of them answer
 * twice, by their return value and through a reference argument, and the tests look at both.
 * Lengths on paper are whole millimetres, and the expected numbers show where fractions are cut
 * off.
 */
#include "app/overlays/printsheetrules.h"

#include "platform/text/cp932.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::text::Cp932Literal;
using platform::text::Cp932ToUtf8;

// A positive dmPrintQuality is a resolution in dots per inch, while the DMRES_ constants are
// negative. The vertical resolution is therefore filled in for positive values and left at 0 for a
// constant.
CPrinterDefaults Defaults(short quality, short paper, short orientation, std::vector<CPrinterPaper> papers = {})
{
    CPrinterDefaults defaults;
    defaults.dmPrintQuality = quality;
    defaults.dmYResolution = quality > 0 ? quality : 0;
    defaults.dmPaperSize = paper;
    defaults.dmOrientation = orientation;
    defaults.papers = std::move(papers);
    return defaults;
}

TEST(PaperOfPrinterTest, ADeviceConstantTakesTheSheetsTableAndTheDriverAnswersOtherwise)
{
    // The driver's sizes are in tenths of a millimetre, so 2100 x 2970 must come out as 210 x 297.
    const std::vector<CPrinterPaper> driver = {{9, {2100, 2970}}, {70, {1050, 1480}}};
    struct Case {
        const char* what;
        CPrinterDefaults defaults;
        BOOL known;
        int width, height, dots;
    };
    // Landscape swaps width and height, as in A5 giving 210 x 148. When the paper is unknown the
    // size stays 0 x 0, but the dots are still set: 480 for code 14 with DMRES_HIGH, 300 for the
    // empty driver list.
    const Case cases[] = {
        {"A3 high", Defaults(DMRES_HIGH, 8, DMORIENT_PORTRAIT), TRUE, 297, 420, 480},
        {"A4 small medium", Defaults(DMRES_MEDIUM, 10, DMORIENT_PORTRAIT), TRUE, 210, 297, 300},
        {"A5 low, landscape", Defaults(DMRES_LOW, 11, DMORIENT_LANDSCAPE), TRUE, 210, 148, 150},
        {"B4 draft", Defaults(DMRES_DRAFT, 12, DMORIENT_PORTRAIT), TRUE, 250, 354, 150},
        {"B5 landscape", Defaults(DMRES_HIGH, 13, DMORIENT_LANDSCAPE), TRUE, 257, 182, 480},
        {"code 14 with a constant", Defaults(DMRES_HIGH, 14, DMORIENT_PORTRAIT), FALSE, 0, 0, 480},
        {"driver's A4", Defaults(600, 9, DMORIENT_PORTRAIT, driver), TRUE, 210, 297, 600},
        {"driver's landscape", Defaults(600, 70, DMORIENT_LANDSCAPE, driver), TRUE, 148, 105, 600},
        {"not in the driver's list: its first", Defaults(300, 8, DMORIENT_PORTRAIT, driver), TRUE, 210, 297, 300},
        {"an empty list", Defaults(300, 9, DMORIENT_PORTRAIT), FALSE, 0, 0, 300},
    };
    for (const Case& c : cases) {
        // A new object for each case keeps the size of the previous paper from showing up where 0
        // x 0 is expected.
        CPrinterPaperSize paper;
        EXPECT_EQ(PaperOfPrinter(c.defaults, paper), c.known) << c.what;
        EXPECT_EQ(paper.nWidth, c.width) << c.what;
        EXPECT_EQ(paper.nHeight, c.height) << c.what;
        EXPECT_EQ(paper.nDotsX, c.dots) << c.what;
    }
}

TEST(CanChooseAreaTest, TheSituationDecidesAndForcesTheModes)
{
    struct Case {
        BOOL atlasPage, selection;
        int sizeMode, rangeMode, flag;
        int result, sizeAfter, rangeAfter;
    };
    const Case cases[] = {
        {TRUE, FALSE, 0, 0, 1, 1, 0, 0},   // an atlas page: both may be chosen
        {TRUE, TRUE, 1, 1, 0, 1, 1, 1},
        {FALSE, FALSE, 0, 0, 1, 0, 1, 0},  // no selection: display size forced
        {FALSE, FALSE, 0, 0, 0, 1, 1, 0},
        {FALSE, TRUE, 0, 0, 1, 1, 0, 1},   // atlas size: the rectangle forced
        {FALSE, TRUE, 0, 0, 0, 0, 0, 1},
        {FALSE, TRUE, 1, 1, 1, 0, 1, 1},   // display size, the rectangle
        {FALSE, TRUE, 1, 1, 0, 0, 1, 1},
        {FALSE, TRUE, 1, 0, 1, 0, 1, 0},   // display size, the window
        {FALSE, TRUE, 1, 0, 0, 1, 1, 0},
    };
    for (const Case& c : cases) {
        // The modes go in by reference and may come back changed, so the row's values are copied
        // first. In the fifth row range mode 0 comes back as 1; in the third, size mode 0 comes
        // back as 1.
        int sizeMode = c.sizeMode, rangeMode = c.rangeMode;
        EXPECT_EQ(CanChooseArea(c.atlasPage, c.selection, sizeMode, rangeMode, c.flag), c.result)
            << c.atlasPage << c.selection << c.sizeMode << c.rangeMode << c.flag;
        EXPECT_EQ(sizeMode, c.sizeAfter);
        EXPECT_EQ(rangeMode, c.rangeAfter);
    }
}

TEST(BuildPageTitleTest, NamesLeftAndRightPagesAndKnowsWhatIsNoAtlasPage)
{
    struct Case {
        const char* page;
        const char* name;
        BOOL bookHasPages, numbered;
        BOOL atlasPage;
        const char* title;
    };
    // For an l or r page the title drops the （Ｌ） or （Ｒ） of the name and tells the side by 左 or 右
    // after the number. Where the result is FALSE the title is still filled, with the bare name.
    const Case cases[] = {
        {"24l", "横浜（Ｌ）", TRUE, TRUE, TRUE, "横浜( 24ﾍﾟｰｼﾞ左 )"},
        {"24r", "横浜（Ｒ）", TRUE, TRUE, TRUE, "横浜( 24ﾍﾟｰｼﾞ右 )"},
        {"7lx", "川崎", TRUE, TRUE, TRUE, "川崎( 7ﾍﾟｰｼﾞ左 )"},  // cut after the first l
        {"10", "東京湾北西部", TRUE, TRUE, TRUE, "東京湾北西部( 10 )"},
        {"10", "東京湾北西部", TRUE, FALSE, TRUE, "東京湾北西部"},   // a layer without page numbers
        {"1", "関東索引図", TRUE, TRUE, FALSE, "関東索引図"},
        {"2", "世界全図", TRUE, TRUE, FALSE, "世界全図"},
        {"3", "関東地方図", TRUE, TRUE, FALSE, "関東地方図"},
        {"4", "日本全図", TRUE, TRUE, FALSE, "日本全図"},
        {"0x12", "千葉", TRUE, TRUE, FALSE, "千葉"},
        {"12", "千葉", FALSE, TRUE, FALSE, "千葉"},  // a book without atlas pages
    };
    for (const Case& c : cases) {
        // The table is in UTF-8 but the function works on CP932 text, so the arguments are
        // converted on the way in and the title on the way back.
        CString title;
        EXPECT_EQ(BuildPageTitle(Cp932Literal(c.page).c_str(), Cp932Literal(c.name).c_str(), c.bookHasPages,
                                 c.numbered, title),
                  c.atlasPage)
            << c.page << " " << c.name;
        EXPECT_EQ(Cp932ToUtf8(title.view()), c.title);
    }
}

TEST(PageNumberOfTest, SortsByTheNumberWithLeftPagesFirst)
{
    struct Case {
        const char* page;
        int number;
        BOOL right;
    };
    const Case cases[] = {
        {"24l", 24, FALSE},
        {"24r", 24, TRUE},
        {"10", 10, FALSE},
        // A page of a damaged list past 32 bits sorts after every page, not
        // among the first ones by its low bits.
        {"4294967297r", 2147483647, TRUE},
        {"-4294967297l", -2147483647 - 1, FALSE},
        {"0x10", 0, FALSE},
    };
    for (const Case& c : cases) {
        // -1 is neither TRUE nor FALSE, so a call that left the flag unset would fail the check
        // below.
        BOOL right = -1;
        EXPECT_EQ(PageNumberOf(c.page, right), c.number) << c.page;
        EXPECT_EQ(right, c.right) << c.page;
    }
}

TEST(LimitMarginTest, LeavesATenthOfThePaper)
{
    struct Case {
        int margin, opposite, paper, limited;
    };
    // The two margins together may take nine tenths of the paper: 210 * 9 / 10 = 189. With 200 on
    // the opposite side that leaves -11, which becomes 0 and not a negative margin.
    const Case cases[] = {
        {20, 180, 210, 9},   // A4 portrait: 189 - 180
        {5, 5, 210, 5},      // well inside
        {184, 5, 210, 184},  // exactly at the limit
        {185, 5, 210, 184},
        {50, 200, 210, 0},   // nothing left
    };
    for (const Case& c : cases)
        EXPECT_EQ(LimitMargin(c.margin, c.opposite, c.paper), c.limited) << c.margin << " " << c.opposite;
}

TEST(MapSizeOnPaperTest, ADisplayPixelIsATenthOfAnInchAtTenPixelsAMillimetre)
{
    // At this resolution a display pixel takes 0.254 mm: 600 x 400 pixels are 152.4 x 101.6 mm,
    // and the fractions are cut. An atlas page is simply divided by the pixels per millimetre,
    // 1820 / 10 = 182.
    EXPECT_EQ(MapSizeOnPaper(100, TRUE, CSize(600, 400), 10), CSize(152, 101));
    EXPECT_EQ(MapSizeOnPaper(50, TRUE, CSize(600, 400), 10), CSize(76, 50));
    EXPECT_EQ(MapSizeOnPaper(100, FALSE, CSize(1820, 2570), 10), CSize(182, 257)) << "an atlas page";
    EXPECT_EQ(MapSizeOnPaper(100, TRUE, CSize(600, 400), 0), CSize(0, 0)) << "no resolution";
}

TEST(FitScaleTest, ShrinksToThePaperButNeverEnlarges)
{
    const CRect margins(5, 10, 5, 5);
    struct Case {
        int scale;
        CSize map;
        BOOL scaleBar;
        int fitted;
    };
    const Case cases[] = {
        {100, {100, 100}, TRUE, 100},  // fits: kept
        {100, {400, 100}, TRUE, 50},   // 200 mm across
        {100, {100, 564}, TRUE, 48},   // 297 - 15 - 10 = 272 mm down
        {100, {100, 564}, FALSE, 50},  // without the scale bar's 10 mm
        {30, {400, 100}, TRUE, 30},    // never enlarged
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitScale(c.scale, c.map, 210, 297, margins, c.scaleBar), c.fitted) << c.map.cx << "x" << c.map.cy;
    // The side margins add up to 250 mm on a paper of 210, so the result is -1, which a caller
    // must tell apart from a percentage.
    EXPECT_EQ(FitScale(100, CSize(10, 10), 210, 297, CRect(150, 10, 100, 5), TRUE), -1) << "no space left";
}

TEST(AtlasFitScaleTest, FitsThePageInto168By225Millimetres)
{
    // The shorter side is held to 168 mm and the longer to 225, whichever way the page lies, and
    // the tighter one decides. For 182 x 257 that is 87 from the height against 92 from the width;
    // for 336 x 300 it is 168 / 300 = 56. An empty size gives 100, as there is nothing to divide
    // by.
    EXPECT_EQ(AtlasFitScale(CSize(182, 257)), 87);  // B5: 225 / 257
    EXPECT_EQ(AtlasFitScale(CSize(336, 300)), 56);  // the smaller side to 168
    EXPECT_EQ(AtlasFitScale(CSize(0, 0)), 100);
}

TEST(CenterMarginsTest, CentresEachChosenDirection)
{
    CPrintSettings settings;
    settings.m_nPaperWidth = 210;
    settings.m_nPaperHeight = 297;
    settings.m_nMapWidth = 150;
    settings.m_nMapHeight = 400;
    settings.m_bCenterHorz = 1;
    settings.m_bCenterVert = 1;
    CenterMargins(settings);
    // Across, (210 - 150) / 2 leaves 30 on each side.
    EXPECT_EQ(settings.m_rcMargins, CRect(30, 10, 30, 10)) << "a map taller than the paper gets 10";
    settings.m_bCenterVert = 0;
    // Uneven top and bottom margins show that a direction not chosen keeps both of its values,
    // while left and right are worked out again.
    settings.m_rcMargins = CRect(5, 20, 5, 7);
    CenterMargins(settings);
    EXPECT_EQ(settings.m_rcMargins, CRect(30, 20, 30, 7));
}

} // namespace
