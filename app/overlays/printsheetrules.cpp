/*
 * Turns printer defaults, page texts and map sizes into the values a print settings sheet works
 * with. Lengths are whole millimetres and scales whole percent, mostly truncated from the exact
 * result. The functions keep no state between calls; results go back by value or through reference
 * arguments, and CenterMargins alone edits a settings object in place.
 */
#include "printsheetrules.h"

#include "foundation/numbertext.h"
#include "platform/text/cp932.h"

#include <algorithm>

namespace {

struct CSheetPaper {
    short code;
    int width;
    int height;
};

// Sizes are upright, width first; PaperOfPrinter swaps them for landscape.
constexpr CSheetPaper kSheetPapers[] = {
    {8, 297, 420}, {9, 210, 297}, {10, 210, 297}, {11, 148, 210}, {12, 250, 354}, {13, 182, 257},
};

// Names and titles are CP932 bytes, so UTF-8 literals have to be converted before they are
// searched for or joined to them.
CString Cp932(const char* utf8) { return CString(platform::text::Cp932Literal(utf8).c_str()); }

int DotsOfQuality(short quality)
{
    switch (quality) {
    case DMRES_HIGH: return 480;
    case DMRES_MEDIUM: return 300;
    // Takes the remaining device constants and any other negative value.
    default: return 150;
    }
}

} // namespace

BOOL PaperOfPrinter(const CPrinterDefaults& defaults, CPrinterPaperSize& paper)
{
    // Cleared first, so a failed call leaves a paper of 0 x 0; the dots are filled in before the
    // paper is looked up and remain even then.
    paper = CPrinterPaperSize();
    const bool landscape = defaults.dmOrientation == DMORIENT_LANDSCAPE;
    int width = 0, height = 0;
    if (defaults.dmPrintQuality < 0) {
        paper.nDotsX = paper.nDotsY = DotsOfQuality(defaults.dmPrintQuality);
        const auto* found = std::find_if(std::begin(kSheetPapers), std::end(kSheetPapers),
                                         [&](const CSheetPaper& entry) { return entry.code == defaults.dmPaperSize; });
        if (found == std::end(kSheetPapers))
            return FALSE;
        width = found->width;
        height = found->height;
    } else {
        paper.nDotsX = defaults.dmPrintQuality;
        paper.nDotsY = defaults.dmYResolution;
        if (defaults.papers.empty())
            return FALSE;
        // A code the driver's list does not hold falls back to its first paper instead of failing;
        // only an empty list fails here.
        const auto* found = &defaults.papers.front();
        for (const CPrinterPaper& entry : defaults.papers)
            if (entry.code == defaults.dmPaperSize) {
                found = &entry;
                break;
            }
        // The list is in tenths of a millimetre, so 2159 becomes 215.
        width = found->size.x / 10;
        height = found->size.y / 10;
    }
    paper.nWidth = landscape ? height : width;
    paper.nHeight = landscape ? width : height;
    return paper.nWidth > 0 && paper.nHeight > 0;
}

int CanChooseArea(BOOL bAtlasPage, BOOL bSelection, int& nSizeMode, int& nRangeMode, int nFlag)
{
    if (bAtlasPage)
        return 1;
    // Without a selection the size mode is forced to 1, and only the window-or-page choice (nFlag
    // 0) stays open.
    if (!bSelection) {
        nSizeMode = 1;
        return !nFlag;
    }
    // Size mode 0 forces range mode 1, which leaves only the size choice (nFlag 1) open.
    if (nSizeMode == 0) {
        nRangeMode = 1;
        return nFlag;
    }
    return nRangeMode == 1 ? 0 : !nFlag;
}

BOOL BuildPageTitle(const CString& pageText, const CString& name, BOOL bBookHasPages, BOOL bLayerNumbersPages,
                    CString& title)
{
    CString cleanName = name;
    cleanName.Replace(Cp932("（Ｌ）").GetString(), "");
    cleanName.Replace(Cp932("（Ｒ）").GetString(), "");
    CString page = pageText;
    const int side = page.FindOneOf("lr");
    if (side >= 0) {
        // The side letter and whatever follows it give way to the Japanese word: "12r" becomes
        // "12ﾍﾟｰｼﾞ右".
        const bool right = page[side] == 'r';
        page = page.Left(side) + Cp932(right ? "ﾍﾟｰｼﾞ右" : "ﾍﾟｰｼﾞ左");
    }
    BOOL atlasPage = bBookHasPages && pageText.Find("0x") < 0;
    // A name holding one of these words anywhere is no atlas page, whatever its page text.
    for (const char* word : {"索引図", "世界", "地方図", "日本"})
        if (cleanName.Find(Cp932(word).GetString()) >= 0)
            atlasPage = FALSE;
    // The page is added only if the layer numbers its pages, so the result can be TRUE with the
    // bare name as title.
    title = atlasPage && bLayerNumbersPages ? cleanName + "( " + page + " )" : cleanName;
    return atlasPage;
}

int PageNumberOf(const CString& pageText, BOOL& bRight)
{
    const int side = pageText.FindOneOf("lr");
    // A text with neither letter counts as not right, just like a left page.
    bRight = side >= 0 && pageText[side] == 'r';
    // Held at the range's end: a page number past 32 bits cut to its low
    // bits would sort among the first pages.
    return SaturatedAtoi(pageText.view());
}

int LimitMargin(int nMargin, int nOpposite, int nPaper)
{
    // Paper 210 and opposite margin 20 leave 210 - 21 - 20 = 169, so a margin of 180 is cut to
    // 169. The opposite margin is never changed, and if it alone exceeds the limit the result is
    // 0.
    const int most = nPaper - nPaper / 10 - nOpposite;
    return nMargin + nOpposite > nPaper - nPaper / 10 ? std::max(most, 0) : nMargin;
}

CSize MapSizeOnPaper(int nScale, BOOL bDisplaySize, CSize source, int nResolution)
{
    if (nResolution <= 0)
        return CSize(0, 0);
    // At R = 10 and 100 percent, 1005 pixels are 100 mm as an atlas raster but 255 mm as a
    // display-size picture.
    const double f = bDisplaySize ? 25.4 / nResolution : 1.0;
    const double s = nScale / 100.0;
    return CSize(static_cast<int>(s * f * source.cx / nResolution), static_cast<int>(s * f * source.cy / nResolution));
}

int FitScale(int nScale, CSize mapAt100, int nPaperWidth, int nPaperHeight, const CRect& margins, BOOL bScaleBar)
{
    const int spaceX = nPaperWidth - margins.left - margins.right;
    const int spaceY = nPaperHeight - margins.top - margins.bottom - (bScaleBar ? 10 : 0);
    if (spaceX < 0 || spaceY < 0)
        return -1;
    // Each direction too large at 100 percent can only lower the scale: a 200 x 300 map in a space
    // of 190 x 267 gives 95, then 89.
    int scale = nScale;
    if (mapAt100.cx > spaceX && mapAt100.cx > 0)
        scale = std::min(scale, static_cast<int>(100.0 * spaceX / mapAt100.cx));
    if (mapAt100.cy > spaceY && mapAt100.cy > 0)
        scale = std::min(scale, static_cast<int>(100.0 * spaceY / mapAt100.cy));
    return scale;
}

int AtlasFitScale(CSize pageAt100)
{
    const int smaller = std::min(pageAt100.cx, pageAt100.cy);
    const int larger = std::max(pageAt100.cx, pageAt100.cy);
    if (smaller <= 0)
        return 100;
    // Unlike FitScale this can enlarge: 84 x 100 gives min(200, 225) = 200, while 210 x 297 gives
    // min(80, 75.75), cut to 75.
    return static_cast<int>(std::min(100.0 * 168 / smaller, 100.0 * 225 / larger));
}

void CenterMargins(CPrintSettings& settings)
{
    if (settings.m_bCenterHorz) {
        // Both sides get the same whole millimetres: paper 210 and map 181 give 29 / 2 = 14 each,
        // the odd one being left over.
        const int margin = (settings.m_nPaperWidth - settings.m_nMapWidth) / 2;
        settings.m_rcMargins.left = settings.m_rcMargins.right = margin < 0 ? 10 : margin;
    }
    if (settings.m_bCenterVert) {
        const int margin = (settings.m_nPaperHeight - settings.m_nMapHeight) / 2;
        settings.m_rcMargins.top = settings.m_rcMargins.bottom = margin < 0 ? 10 : margin;
    }
}
