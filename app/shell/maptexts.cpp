/*
 * Turns the map control's titles, page names and numbers into short display texts, and reads a
 * screen width and a date from settings texts. The Japanese literals are UTF-8 in the source and
 * become CP932 before they are compared or joined, because the texts handled are CP932.
 * ScalePaneText rounds through RoundScaleDenominator and then groups the digits. The readers
 * report bad input by returning FALSE.
 */
#include "maptexts.h"

#include "foundation/mbstring.h"
#include "foundation/numbertext.h"
#include "platform/core/cnumbers.h"
#include "platform/text/cp932.h"

#include <cctype>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>

namespace {

using platform::text::Cp932Literal;

bool Contains(const CString& text, const char* lpszUtf8)
{
    return MbsFind(text, Cp932Literal(lpszUtf8).c_str(), 0) != nullptr;
}

// Every occurrence on a character boundary.
CString Replaced(const CString& text, const char* lpszUtf8, const char* lpszWithUtf8)
{
    CString result;
    MbsReplace(text, result, Cp932Literal(lpszUtf8).c_str(), Cp932Literal(lpszWithUtf8).c_str(), 0);
    return result;
}

} // namespace

// The replacements run in order: "１／２０万図" loses "１／", then "図", then its digits turn narrow, which
// gives " 20万 ". A regional title ("地方図") keeps both "１／" and "図" and loses just "甲信越".
CString LayerButtonLabel(const CString& layerTitle)
{
    CString label = layerTitle;
    if (Contains(label, "地方図")) {
        label = Replaced(label, "甲信越", "");
    } else {
        label = Replaced(label, "１／", "");
        // The maps of all Japan and of the world keep "図", which is part of their names.
        if (!Contains(label, "日本全図") && !Contains(label, "世界全図"))
            label = Replaced(label, "図", "");
    }
    label = Replaced(label, "１００万", "100万");
    label = Replaced(label, "２０万", "20万");
    label = Replaced(label, "レベル", "");
    return " " + label + " ";
}

CString PageTitleSuffix(const char* lpszPage, const char* lpszName)
{
    const CString name = Replaced(Replaced(lpszName ? lpszName : "", "（Ｌ）", "（左）"), "（Ｒ）", "（右）");
    // Page names are ASCII.
    CString page = lpszPage ? lpszPage : "";
    // Upper case comes first, so that a small l or r is removed as well.
    page.MakeUpper();
    page.Remove('L');
    page.Remove('R');
    // "12L" becomes "12" and gets the word for page, since its second character is a digit; so
    // does a single character. Other names, such as "ABC", are shown bare. The cast is needed
    // because isdigit must not be given a negative char.
    if (page.Find("IDX") >= 0 || page.Find("0WK") >= 0)
        page.Empty();
    else if (page.GetLength() == 1 || (page.GetLength() > 1 && std::isdigit(static_cast<unsigned char>(page[1]))))
        page += Cp932Literal("ﾍﾟｰｼﾞ").c_str();
    if (name.IsEmpty())
        return CString();
    if (page.IsEmpty())
        return " < " + name + " >";
    return " < " + name + "( " + page + " ) >";
}

// Scales down to three digits, rounds the last one half up, and puts the zeros back: 125000
// becomes 125 with e = 3, then 13 with e = 4, so 130000. Values under 100 keep one digit (47 gives
// 50), and those under 5 give 0. The largest LONG gives 2100000000, which still fits.
LONG RoundScaleDenominator(LONG nDenominator)
{
    double m = nDenominator;
    int e = 0;
    while (m >= 1000) {
        m *= 0.1;
        ++e;
    }
    LONG k = static_cast<LONG>(m);
    if (k % 10 > 4)
        k += 10;
    k /= 10;
    ++e;
    double result = k;
    for (int i = 0; i < e; ++i)
        result *= 10;
    return static_cast<LONG>(result);
}

CString GroupThousands(LONG nValue)
{
    if (nValue < 1000) {
        CString text;
        text.Format("%ld", static_cast<long>(nValue));
        return text;
    }
    CString group;
    // Padding to three digits keeps the inner zeros: 1005 gives "1" and ",005". Negative values
    // take the branch above and are not grouped.
    group.Format(",%03ld", static_cast<long>(nValue % 1000));
    return GroupThousands(nValue / 1000) + group;
}

CString ScalePaneText(LONG nDenominator)
{
    CString text;
    text.Format(Cp932Literal("ｽｹｰﾙ [約 1：%s]").c_str(), GroupThousands(RoundScaleDenominator(nDenominator)).GetString());
    return text;
}

BOOL DisplayWidthFromSetting(const char* lpszDisplayHorz, double* pWidthMm)
{
    int mode = 0;
    double value = 0.0;
    if (!lpszDisplayHorz || platform::numbers::Sscanf(lpszDisplayHorz, "%d %lf", &mode, &value) < 2 || mode == 0 ||
        value == 0.0)
        return FALSE;
    // A size that leaves no millimetre (a fraction of an inch) or a
    // negative one measures nothing: the scale would divide by it.
    const double width = mode == 1 ? std::trunc(value * 25.4 * 0.2 * 4.0) : value;
    // For mode 1, 0.2 * 4 is the 4/5 that width is of the diagonal on a 4:3 screen: 17 inches give
    // 345.44, cut to 345 mm. Written as a negated test, this also turns away NaN. pWidthMm is left
    // untouched on FALSE.
    if (!(width > 0.0))
        return FALSE;
    *pWidthMm = width;
    return TRUE;
}

BOOL ScaleDenominatorOf(double distance10Pixels, double mmPerPixel, LONG* pDenominator)
{
    // Metres are rounded to whole ones, then divided as millimetres by the width of 10 pixels: 25
    // m at 0.25 mm per pixel gives 25000 / 2.5 = 10000. A pixel size of 0 gives infinity or NaN,
    // and both fail the range test below.
    const double metres = std::floor(std::fabs(distance10Pixels) + 0.5);
    const double denominator = std::trunc(metres * 1000 / (mmPerPixel * 10));
    // A screen set far smaller than any gives a scale beyond what the
    // pane can count.
    if (!(denominator >= 0.0 && denominator <= static_cast<double>(std::numeric_limits<LONG>::max())))
        return FALSE;
    *pDenominator = static_cast<LONG>(denominator);
    return TRUE;
}

BOOL IsChangeDatePassed(const char* lpszDate, const std::tm& now)
{
    if (!lpszDate)
        return FALSE;
    // Each number held inside 32 bits: a year written past them whose low
    // bits made a past year would bring the notice long before its date.
    static const char* const kAfter[] = {"年", "月", "日", ":", ""};
    int fields[std::size(kAfter)] = {};
    const char* at = lpszDate;
    for (size_t i = 0; i < std::size(kAfter); ++i) {
        // Each number must be followed directly by its mark. The last mark is empty, so any text
        // after the minutes is accepted.
        at = ScanSaturatedInt(at, fields[i]);
        const std::string& after = Cp932Literal(kAfter[i]);
        if (!at || std::string_view(at).substr(0, after.size()) != after)
            return FALSE;
        at += after.size();
    }
    const auto [year, month, day, hour, minute] = fields;
    // Compares from year down to minute, strictly, so the very minute of the change does not yet
    // count as passed. tm counts years from 1900 and months from 0, hence the additions. The
    // fields are not checked for range.
    return std::make_tuple(year, month, day, hour, minute) <
           std::make_tuple(now.tm_year + 1900, now.tm_mon + 1, now.tm_mday, now.tm_hour, now.tm_min);
}
