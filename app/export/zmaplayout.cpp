/*
 * Works out the rectangles and texts of the handheld export. An area is widened to a multiple of
 * half pieces, moved or clipped to the map's extent and cut row by row; the text functions turn
 * plain values into CP932 strings. No state is kept between calls. FormatIndex writes the title as
 * it stands, so cutting it to length is up to PieceTitle beforehand.
 */
#include "zmaplayout.h"

#include "foundation/dmstext.h"
#include "foundation/mbstring.h"
#include "foundation/saturatedtrunc.h"
#include "platform/text/cp932.h"
#include "platform/text/mbchar.h"

#include <cmath>

namespace zmap {

namespace {

using platform::text::Cp932Literal;

// Widens [low, high) to a whole multiple of step, the extra split evenly,
// the odd pixel to the high side.
void Widen(LONG& low, LONG& high, LONG step)
{
    const LONG size = high - low;
    // The maximum makes even an empty band one step wide. With step 320, a band 0..700 grows by
    // 260 to -130..830, three steps.
    const LONG widened = std::max<LONG>(step, (size + step - 1) / step * step);
    const LONG extra = widened - size;
    low -= extra / 2;
    high += extra - extra / 2;
}

// A band exactly one half piece across, in an extent that is wider, is
// moved to lie inside it rather than cut by it.
void KeepInside(LONG& low, LONG& high, LONG step, LONG extentLow, LONG extentHigh)
{
    // Clipped by the extent, such a band would fall below half a piece and Cuts would give nothing
    // for it. In an extent 0..1000, the band -100..220 moves to 0..320 and keeps its piece.
    if (high - low != step || extentHigh - extentLow <= step)
        return;
    if (low < extentLow) {
        high += extentLow - low;
        low = extentLow;
    } else if (high > extentHigh) {
        low -= high - extentHigh;
        high = extentHigh;
    }
}

// The sizes a band of this length is cut into: whole pieces, then one
// half piece when at least half is left.
std::vector<LONG> Cuts(LONG length, LONG whole)
{
    std::vector<LONG> cuts;
    // The length shrinks after the body has run, so back() is the cut just added. With whole 640,
    // a length of 1000 gives 640 and 320 and drops the last 40; a length under 320 gives no cuts.
    for (; length >= whole / 2; length -= cuts.back())
        cuts.push_back(length >= whole ? whole : whole / 2);
    return cuts;
}

// Degrees, minutes and seconds of the angle's magnitude rounded half up to
// the millisecond; seconds of 59.95 or more are carried into the minutes,
// as the program's other position texts carry them.
struct Dms {
    int degrees;
    int minutes;
    double seconds;
};

Dms ToDms(double degrees)
{
    // The sign is dropped here, so the callers choose the hemisphere letter from the original
    // angle. 35.5 degrees becomes 127800000 ms, or 35 degrees 30 minutes.
    CDms dms = MsecToDms(SaturatedTrunc(std::floor(std::fabs(degrees) * 3600000.0 + 0.5)));
    // Has to run before dms is read below, because a carry changes its minutes.
    const double seconds = CarryTenthSeconds(dms);
    return {static_cast<int>(dms.degrees), static_cast<int>(dms.minutes), seconds};
}

// Two digits, a point and three decimals: "000000%2.3f", its last six.
CString SecondsText(double seconds)
{
    CString text;
    // The six zeros make sure that six characters exist: 5.25 gives "0000005.250" and so "05.250".
    text.Format("000000%2.3f", seconds);
    return text.Mid(text.GetLength() - 6);
}

int FindFirst(const CString& text, const char* pattern)
{
    const char* found = MbsFind(text, pattern, 0);
    return found ? static_cast<int>(found - static_cast<const char*>(text)) : -1;
}

CString ScaleOfText(const CString& scaleText)
{
    const int ratio = FindFirst(scaleText, Cp932Literal("１／").c_str());
    if (ratio < 0)
        return {};
    const CString behind = scaleText.Mid(ratio + static_cast<int>(Cp932Literal("１／").size()));
    int end = -1;
    // The unit standing first in the text wins, whichever is tried first. Adding 2 keeps the unit
    // itself, one double-byte character: in "３万" it is found at 2 and the cut falls at 4.
    for (const char* unit : {"千", "万"}) {
        const int at = FindFirst(behind, Cp932Literal(unit).c_str());
        if (at >= 0 && (end < 0 || at < end))
            end = at + 2;
    }
    return end < 0 ? behind : behind.Left(end);
}

CString CutAt(const CString& text, size_t maxBytes)
{
    return text.Left(static_cast<int>(platform::text::CharBoundaryLength(text.view(), maxBytes)));
}

} // namespace

std::vector<CRect> CutPieces(const CRect& area, const CRect& extent)
{
    CRect widened = area;
    Widen(widened.left, widened.right, kPieceWidth / 2);
    Widen(widened.top, widened.bottom, kPieceHeight / 2);
    // Moving has to follow the widening, which sets the band's length, and come before the
    // intersection, which clips it.
    KeepInside(widened.top, widened.bottom, kPieceHeight / 2, extent.top, extent.bottom);
    KeepInside(widened.left, widened.right, kPieceWidth / 2, extent.left, extent.right);
    CRect cut;
    if (!cut.IntersectRect(widened, extent))
        return {};
    std::vector<CRect> pieces;
    LONG top = cut.top;
    // An area of 700 x 500 well inside the extent is 960 x 720 by now: rows of 480 and 240,
    // columns of 640 and 320, four pieces.
    for (const LONG height : Cuts(cut.Height(), kPieceHeight)) {
        LONG left = cut.left;
        for (const LONG width : Cuts(cut.Width(), kPieceWidth)) {
            pieces.emplace_back(left, top, left + width, top + height);
            left += width;
        }
        top += height;
    }
    return pieces;
}

CString FormatLongitude(double longitude)
{
    const Dms dms = ToDms(longitude);
    CString text;
    text.Format("%s:%03d.%02d.%s", longitude < 0 ? "W" : "E", dms.degrees, dms.minutes,
                static_cast<const char*>(SecondsText(dms.seconds)));
    return text;
}

CString FormatPosition(double latitude, double longitude)
{
    const Dms dms = ToDms(latitude);
    CString text;
    text.Format("%s:%02d.%02d.%s,", latitude < 0 ? "S" : "N", dms.degrees, dms.minutes,
                static_cast<const char*>(SecondsText(dms.seconds)));
    return text + FormatLongitude(longitude);
}

CString ScaleText(long scale)
{
    const char* unit = "";
    // Ten thousands are tried first, or 20000 would pass the thousands test and read "２０千". 25000
    // fails here and becomes "２５千".
    if (scale >= 10000 && scale % 10000 == 0) {
        scale /= 10000;
        unit = "万";
    } else if (scale >= 1000 && scale % 1000 == 0) {
        scale /= 1000;
        unit = "千";
    }
    static constexpr const char kDigits[] = "０１２３４５６７８９";  // three UTF-8 bytes each
    std::string text = "１／";
    // The digit's value times three is its byte offset in kDigits.
    for (const char digit : std::to_string(scale))
        text.append(kDigits + (digit - '0') * 3, 3);
    return platform::text::Utf8ToCp932(text + unit).c_str();
}

CString MakeTitle(const CString& scaleText, const CString* pageName, const CString& defaultName)
{
    CString scale = ScaleOfText(scaleText);
    CString name = pageName ? *pageName : defaultName;
    name.Trim();
    if (!scale.IsEmpty()) {
        if (FindFirst(name, Cp932Literal("地方図").c_str()) >= 0)
            name = Cp932Literal("日本広域図").c_str();
        if (name.Left(1) == "<")
            name = name.Mid(1);
        else if (name.Left(2) == Cp932Literal("＜").c_str())
            name = name.Mid(2);
        int cut = -1;
        for (const char* stop : {"(", Cp932Literal("（").c_str(), ">"}) {
            const int at = FindFirst(name, stop);
            if (at >= 0 && (cut < 0 || at < cut))
                cut = at;
        }
        if (cut >= 0)
            name = name.Left(cut);
        name.Trim();
    }
    // Added after the shortening above, so that this mark does not count as a scale there. Without
    // a page, "２万" becomes "２万補".
    if (!pageName)
        scale += Cp932Literal("補").c_str();
    if (scale.IsEmpty() || name.IsEmpty())
        return scale + name;
    return scale + ":" + name;
}

CString PieceTitle(const CString& title, int nPiece)
{
    if (nPiece == 0)
        return CutAt(title, 32);
    CString numbered;
    // 30 bytes and two digits keep to the 32 of the first piece, as long as nPiece stays below
    // 100.
    numbered.Format("%s%02d", static_cast<const char*>(CutAt(title, 30)), nPiece);
    return numbered;
}

CString FormatIndex(const IndexFields& fields)
{
    CString text;
    const auto line = [&text](const char* format, auto... values) {
        CString one;
        one.Format(format, values...);
        text += one;
        text += "\r\n";
    };
    line("[ZMAP]");
    line("Version=1.0");
    line("AppliName=Vistrano98");
    line("Title=%s", static_cast<const char*>(fields.title));
    line("Date=%s", static_cast<const char*>(fields.date));
    line("LTPos=%s", static_cast<const char*>(fields.leftTop));
    line("RBPos=%s", static_cast<const char*>(fields.rightBottom));
    line("RTPos=%s", static_cast<const char*>(fields.rightTop));
    line("LBPos=%s", static_cast<const char*>(fields.leftBottom));
    line(fields.bMercator ? "Projection=Mercator" : "Projection=GaussKruger");
    line("ProjOption=%s", static_cast<const char*>(fields.projOption));
    line("PixMapSize=%dX%d", fields.width, fields.height);
    line("MapSize=%ldX%ld(m)", static_cast<long>(fields.groundWidth), static_cast<long>(fields.groundHeight));
    // Ground millimetres per picture pixel, so width must not be zero: 6400 m across 640 pixels
    // gives 10000. This is rounded, while MapSize and VScale drop their fractions.
    line("Scale=%ld", std::lround(fields.groundWidth * 1000.0 / fields.width));
    line("VScale=%ld", static_cast<long>(fields.scale));
    line("Creator=%s", Cp932Literal("株式会社コル社").c_str());
    return text;
}

} // namespace zmap
