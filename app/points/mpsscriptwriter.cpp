/*
 * Writes a genre object list as a map-server script by filling the blocks of a template file.
 * Generate adds a block for each object, collecting the genres they use, then a group block per
 * collected genre and the display, theme and message blocks, and saves the result last. Every
 * block goes through AddBlock, which fetches the text, fills the fields and queues the command.
 * Values are quoted beforehand, free text in a form the script reader can turn back. The first
 * error stops the work before anything is saved.
 */
#include "mpsscriptwriter.h"

#include "genreobjectlist.h"

#include "app/overlays/mapgeorect.h"
#include "app/overlays/mapshape.h"
#include "app/overlays/userfigure.h"
#include "foundation/arcmsec.h"
#include "foundation/dmstext.h"
#include "foundation/mpslanguage.h"
#include "platform/text/cp932.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Milliseconds of arc: 180 degrees × 3600 seconds × 1000 = 648000000.
constexpr LONG kHalfTurn = 648000000;
constexpr LONG kFullTurn = 1296000000;

// Adds the quotes and escapes nothing, so it suits numbers, coordinates and fixed words; text
// typed by a user has to go through QuotedText.
CString Quoted(const CString& value) { return "\"" + value + "\""; }

CString Number(long long value)
{
    CString text;
    text.Format("%lld", value);
    return Quoted(text);
}

// One angle; a negative one gets the prefix in place of its sign.
CString FormatAngle(LONG msec, char negativePrefix)
{
    // The angle is split without its sign, so that no part comes out negative. For example,
    // 127815500 gives "35/30/15.5", and the same angle south of the equator gives "S35/30/15.5".
    CDms dms = MsecToDms(std::abs(msec));
    // Must come before the degrees and minutes are read: rounding the seconds to a tenth can reach
    // 60.0 and carry into them.
    const double seconds = CarryTenthSeconds(dms);
    CString text;
    text.Format("%2d/%02d/%04.1f", static_cast<int>(dms.degrees), static_cast<int>(dms.minutes), seconds);
    if (msec < 0)
        text = negativePrefix + text.TrimLeft();
    return text;
}

// A COLORREF keeps red in its lowest byte, so 0x00FF8000 is written as "0,128,255".
CString Rgb(COLORREF colour)
{
    CString text;
    text.Format("%d,%d,%d", static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
    return Quoted(text);
}

// A text as a quoted value that the script reader gives back as it is.
// The language has no escape for a double quote, which would end the value
// (and what follows it could read as a comment), so it becomes the
// full-width one; backslashes are doubled outside double-byte characters
// as the reader finds them, whose second byte may have a backslash's value
// (a byte of the lead range before a quote is no such character: the quote
// is made full-width too); a TAB, which the reader
// makes a blank, is written "\t". A line end becomes "\n" in the texts
// the reader makes line breaks of, a blank elsewhere.
CString QuotedText(const CString& value, MpsLineBreakEscape lineBreaks, int& nQuotesReplaced)
{
    // Converted once, on the first call, since this runs for each text of each object.
    static const std::string fullWidthQuote = platform::text::Cp932Literal("＂");
    const std::string_view text = value.view();
    std::string written = "\"";
    for (size_t i = 0; i < text.size();) {
        const size_t bytes = MpsCharBytesAt(text, i);
        const char ch = text[i];
        if (bytes != 1) {
            // A double-byte character is copied whole, so its second byte is never compared with
            // the quote or backslash below.
            written.append(text.substr(i, bytes));
        } else if (ch == '"') {
            written += fullWidthQuote;
            // The count adds up over a whole Generate run, which sets it to zero at its start, and
            // tells how many quotes differ from the user's text.
            ++nQuotesReplaced;
        } else if (ch == '\\') {
            written += "\\\\";
        } else if (ch == '\t') {
            written += "\\t";
        } else if (ch == '\r' || ch == '\n') {
            // CR LF, a lone CR and a lone LF are one line end each.
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            // With "read", the three characters a, CR LF, b become a\nb with a backslash and an n;
            // with the other mode they become "a b".
            written += lineBreaks == MpsLineBreakEscape::read ? "\\n" : " ";
        } else {
            written += ch;
        }
        // For CR LF the index was already moved to the LF, so this step passes over both bytes.
        i += bytes;
    }
    return CString(written + "\"");
}

// The points as "lat,lon" pairs joined by ",", a line end after every
// fifth point.
CString PointList(const std::vector<CLatLong>& points)
{
    // No separator follows the last point. Seven points give one line end, after the fifth;
    // exactly five give none.
    CString text;
    for (size_t i = 0; i < points.size(); ++i) {
        text += CMPSScriptWriter::FormatLatLong(points[i]);
        if (i + 1 < points.size())
            text += (i + 1) % 5 == 0 ? ",\n" : ",";
    }
    return Quoted(text);
}

// Indexed by the object's kind, so the order must follow the kind constants; AddObject checks the
// range before using it.
const char* const kKindBlocks[] = {"POINT", "LINE", "AREA", "CIRCLE", "RECT"};

// The fields of the object's own kind; FALSE when its graphics do not fit
// its kind.
BOOL KindFields(const CGenreObject& object, std::vector<CTemplateField>& fields)
{
    // Null when the object has no figure or one of another class; the kinds that need a figure
    // then report failure instead of reading it.
    const auto* figure = dynamic_cast<const CUserFigure*>(object.m_pFigure);
    const CString strPos = Quoted(MpsLabelPositionWord(object.m_nLayout));
    switch (object.m_nKind) {
    case CGenreObject::kPoint:
        if (!object.m_pMark)
            return FALSE;
        fields.push_back({"POS", Quoted(CMPSScriptWriter::FormatLatLong(object.m_pMark->GetPosition()))});
        // Any placement other than right is written as "left".
        fields.push_back({"STRFORMAT", Quoted(object.m_pMark->m_nPlacement == CMapMark::kRight ? "right" : "left")});
        return TRUE;
    case CGenreObject::kLine:
    case CGenreObject::kArea:
        if (!figure)
            return FALSE;
        fields.push_back({"POSARAY", PointList(figure->GetPoints())});
        return TRUE;
    case CGenreObject::kRect: {
        // Two opposite corners are enough to describe the rectangle. They are points 0 and 2,
        // hence the need for at least three points.
        if (!figure || figure->GetPointCount() < 3)
            return FALSE;
        CLatLong first, third;
        figure->GetPoint(0, first);
        figure->GetPoint(2, third);
        fields.push_back({"POSARAY", Quoted(CMPSScriptWriter::FormatLatLong(first) + "," +
                                            CMPSScriptWriter::FormatLatLong(third))});
        fields.push_back({"STRPOS", strPos});
        return TRUE;
    }
    case CGenreObject::kCircle: {
        // A circle is held as a CMapGeoRect, so it needs a cast of its own; the centre and radius
        // are derived from that figure.
        const auto* circle = dynamic_cast<const CMapGeoRect*>(object.m_pFigure);
        if (!circle)
            return FALSE;
        CLatLong centre;
        double radius = 0.0;
        circle->GetCenter(centre, radius);
        fields.push_back({"POS", Quoted(CMPSScriptWriter::FormatLatLong(centre))});
        // The cast drops the fraction: a radius of 1250.9 is written as 1250.
        fields.push_back({"RAD", Number(static_cast<long long>(radius))});
        fields.push_back({"STRPOS", strPos});
        return TRUE;
    }
    default:
        return FALSE;
    }
}

} // namespace

CString CMPSScriptWriter::FormatLatLong(const CLatLong& position)
{
    // A map that has been scrolled past the date line may give longitudes beyond a half turn. 190
    // degrees is 684000000; less a full turn it is -612000000, written "W170/00/00.0". One turn at
    // most is corrected, and exactly 180 degrees either way stays as it is.
    LONG longitude = DegreesToMsec(position.longitude);
    if (longitude > kHalfTurn)
        longitude -= kFullTurn;
    else if (longitude < -kHalfTurn)
        longitude += kFullTurn;
    return FormatAngle(DegreesToMsec(position.latitude), 'S') + "," + FormatAngle(longitude, 'W');
}

CString CMPSScriptWriter::GetErrorText(int nError)
{
    static const char* const kTexts[] = {"テンプレートファイルオープンエラー", "コマンド作成エラー", "グループ作成エラー",
                                         "ＭＰＳファイル作成エラー", "情報スタックエラー"};
    // The texts stand in the order of the error numbers, so a new error needs its text at the same
    // place. A number outside the range, such as kNoError, gives an empty string.
    if (nError < kTemplateUnreadable || nError > kBufferEmpty)
        return CString();
    return CString(platform::text::Cp932Literal(kTexts[nError - 1]).c_str());
}

// The same writer can be used again: the groups, the quote count and the queued commands are
// cleared at the start. On FALSE, nError says which step failed.
BOOL CMPSScriptWriter::Generate(const CString& templatePath, const CString& outputPath, const CGenreObjectList& list,
                                int& nError)
{
    nError = kNoError;
    m_groups.clear();
    m_nQuotesReplaced = 0;
    if (!m_template.Open(templatePath)) {
        nError = kTemplateUnreadable;
        return FALSE;
    }
    m_template.EmptyCommands();
    // Objects come first because AddObject collects the genres that AddGroups writes.
    for (const auto& object : list.GetObjects())
        if ((nError = AddObject(*object)) != kNoError)
            return FALSE;
    // The chain stops at the first failure, leaving its code in nError. Groups are queued after
    // the objects but with bPrepend set, which asks for them to stand ahead of the objects that
    // use them; the display block is the one added without it.
    if ((nError = AddGroups(list)) != kNoError ||
        (nError = AddBlock("DISP", {{"OID", Number(1)}}, FALSE, kCommandFailed)) != kNoError ||
        (nError = AddBlock("THEME", {{"STR", MultilineText(list.m_strTheme)}}, TRUE,
                           kCommandFailed)) !=
            kNoError ||
        (nError = AddBlock("MESSAGE", {{"STR", MultilineText(list.m_strMessage)}}, TRUE,
                           kCommandFailed)) !=
            kNoError)
        return FALSE;
    // A block the template does not know counts as a command failure; every other result except
    // success is reported as a script that could not be written.
    switch (m_template.Save(outputPath)) {
    case CWizTemplate::kSaved:
        return TRUE;
    case CWizTemplate::kUnknownBlock:
        nError = kCommandFailed;
        return FALSE;
    default:
        nError = kScriptNotWritten;
        return FALSE;
    }
}

// For values of one line, such as names and URLs, where a line end is written as a blank.
CString CMPSScriptWriter::Text(const CString& value)
{
    return QuotedText(value, MpsLineBreakEscape::kept, m_nQuotesReplaced);
}

// For the theme, the message and an object's info, whose line ends come back as line breaks on
// reading.
CString CMPSScriptWriter::MultilineText(const CString& value)
{
    return QuotedText(value, MpsLineBreakEscape::read, m_nQuotesReplaced);
}

int CMPSScriptWriter::AddObject(const CGenreObject& object)
{
    // Also protects the index into kKindBlocks at the end.
    if (object.m_nKind < CGenreObject::kPoint || object.m_nKind > CGenreObject::kRect)
        return kCommandFailed;
    const CString genre = GenreCodeToText(object.m_llGenre);
    // Each genre is kept once, in the order of first use, so a genre shared by many objects gets a
    // single group block.
    if (std::find(m_groups.begin(), m_groups.end(), genre) == m_groups.end())
        m_groups.push_back(genre);
    // The id is cut to its low 32 bits and read as signed, as PickQueryUrl does, so both name an
    // object alike: 0xFFFFFFFF is written as -1. An object without a mark has no label and gets an
    // empty text.
    std::vector<CTemplateField> fields = {
        {"OID", Number(static_cast<int>(static_cast<DWORD>(object.m_llId)))},
        {"GID", Quoted(genre)},
        {"STR", Text(object.m_pMark ? object.m_pMark->GetText() : CString())},
        {"URL", Text(object.m_strInfo1)},
        {"INFO", MultilineText(object.m_strInfo2)},
    };
    if (!KindFields(object, fields))
        return kCommandFailed;
    return AddBlock(kKindBlocks[object.m_nKind], fields, TRUE, kCommandFailed);
}

// Styles are looked up for the genres collected by AddObject, so genres in the table that no
// object uses are not written.
int CMPSScriptWriter::AddGroups(const CGenreObjectList& list)
{
    const CGenreTable& table = *list.GetGenreTable();
    for (const CString& genre : m_groups) {
        const CGenreStyle& style = table.Lookup(ParseGenreCode(genre));
        const int error = AddBlock("GROUP",
                                   {
                                       {"GID", Quoted(genre)},
                                       {"GNAME", Text(style.m_strName)},
                                       {"TEXTRGB", Rgb(style.m_crText)},
                                       {"LINERGB", Rgb(style.m_crLine)},
                                       {"AREARGB", Rgb(style.m_crArea)},
                                       {"BODRRGB", Rgb(style.m_crBorder)},
                                       {"TEXTSTYLE", Quoted(MpsTextStyleWord(style.m_nTextStyle))},
                                       {"LINESTYLE", Quoted(MpsLineStyleWord(style.m_nLineStyle))},
                                       // The area style after the fill (7) names the mark.
                                       {"AREASTYLE", Quoted(style.m_nAreaStyle == kGenreAreaFill + 1
                                                                ? "mark#"
                                                                : MpsAreaStyleWord(style.m_nAreaStyle))},
                                       {"ICONSTYLE", Text(style.m_strMarkName)},
                                       {"BODRSTYLE", Quoted(MpsLineStyleWord(style.m_nBorderStyle))},
                                       {"ICONSIZE", Number(style.m_nIconSize)},
                                       {"LWIDTH", Number(style.m_nLineWidth)},
                                       {"BODRWIDTH", Number(style.m_nBorderWidth)},
                                   },
                                   TRUE, kGroupFailed);
        if (error != kNoError)
            return error;
    }
    return kNoError;
}

// Fetches the block's text again on each call, so that one object's values do not remain in the
// next one's block. A missing block gives the caller's own error, which lets groups be told apart
// from other commands; an append that returns 0 gives kBufferEmpty.
int CMPSScriptWriter::AddBlock(const char* name, const std::vector<CTemplateField>& fields, BOOL bPrepend,
                               int nMissing)
{
    CString text;
    if (!m_template.GetText(name, text))
        return nMissing;
    CWizTemplate::FillFields(text, fields);
    return m_template.AppendCommand(text, bPrepend) == 0 ? kBufferEmpty : kNoError;
}
