/*
 * Builds the Jet SQL statement of a search. CKivSearchDB::BuildWhere looks up the kind's texts,
 * turns one setting of the condition and the keyword into separate clauses, and passes them to
 * Statement, which joins them with AND behind the kind's SELECT. A clause that does not apply is
 * an empty string, which JoinClauses drops, so the steps need not know of each other. For a
 * circle, BuildMeshRangeClause replaces the area codes with a range of mesh codes. Texts are kept
 * in UTF-8 and converted to code page 932 on use.
 */
#include "searchstatements.h"

#include "kivsearchdb.h"

#include "foundation/arcmsec.h"
#include "foundation/meshcode.h"
#include "platform/text/cp932.h"
#include "platform/text/mbchar.h"

#include <cmath>
#include <vector>

using platform::text::Cp932Literal;

namespace {

// The texts of one search kind, UTF-8 as written; %d, %u and %s are filled.
struct KindTexts {
    const char* select;
    const char* orderBy;
    const char* prefecture;
    const char* city;
    // Null for kTown, as mesh is for kPostal; BuildWhere skips both cases by kind, and a change to
    // those tests must keep a null text from being formatted.
    const char* genre;
    const char* name;     // the keyword against the name or title
    const char* reading;  // the keyword against the reading; none
    const char* mesh;
};

const KindTexts kTown = {
    "SELECT 町大字専用テーブル.町大字名, 町大字専用テーブル.緯度, 町大字専用テーブル.経度, 町大字専用テーブル.県コード, "
    "町大字専用テーブル.市区町村コード FROM 町大字専用テーブル",
    " ORDER BY 町大字専用テーブル.表示順序",
    "(町大字専用テーブル.県コード)=%d",
    "(町大字専用テーブル.市区町村コード)=%d",
    nullptr,
    "(町大字専用テーブル.町大字名) Like \"*%s*\"",
    "(町大字専用テーブル.ふりがな) Like \"*%s*\"",
    "((町大字専用テーブル.メッシュコード)>=%u AND (町大字専用テーブル.メッシュコード)<=%u) AND "
    "((町大字専用テーブル.メッシュコード MOD %u)>=%u AND (町大字専用テーブル.メッシュコード MOD %u)<=%u)",
};

const KindTexts kPostal = {
    "SELECT 町大字データテーブル.町大字名, 郵便番号テーブル.郵便番号, 町大字データテーブル.県コード, "
    "町大字データテーブル.市区町村コード, 町大字データテーブル.位置情報ＩＤ FROM 町大字データテーブル INNER JOIN "
    "郵便番号テーブル ON 町大字データテーブル.郵便番号ＩＤ = 郵便番号テーブル.郵便番号ＩＤ",
    " ORDER BY 郵便番号テーブル.郵便番号",
    "(町大字データテーブル.県コード)=%d",
    "(町大字データテーブル.市区町村コード)=%d",
    "(町大字データテーブル.ジャンルID)=%d",
    "(町大字データテーブル.町大字名) Like \"*%s*\"",
    "(町大字データテーブル.ふりがな) Like \"*%s*\"",
    nullptr,
};

// No asterisks here: the pattern has to match the entire code, which PostalPattern fills up to
// eight characters.
const char* const kPostalCodeClause = "(郵便番号テーブル.郵便番号) Like \"%s\"";

// The RIGHT JOIN keeps facilities that have no detail row; their telephone number comes back Null.
const KindTexts kPhoneFacility = {
    "SELECT ジャンルテーブル.タイトル, 施設データテーブル.タイトル, 施設データテーブル.緯度, 施設データテーブル.経度, "
    "詳細テーブル.電話番号 FROM 詳細テーブル RIGHT JOIN (ジャンルテーブル INNER JOIN 施設データテーブル ON "
    "ジャンルテーブル.ジャンルID = 施設データテーブル.ジャンルID) ON 詳細テーブル.詳細ID = 施設データテーブル.詳細ID",
    " ORDER BY 施設データテーブル.タイトル",
    "(施設データテーブル.県コード)=%d",
    "(施設データテーブル.市区町村コード)=%d",
    "(ジャンルテーブル.ジャンルID)=%d",
    "(施設データテーブル.タイトル) Like \"*%s*\"",
    nullptr,
    "((施設データテーブル.メッシュコード)>=%u AND (施設データテーブル.メッシュコード)<=%u) AND "
    "((施設データテーブル.メッシュコード MOD %u)>=%u AND (施設データテーブル.メッシュコード MOD %u)<=%u)",
};

// Takes its texts from kPhoneFacility, which therefore has to stay defined above it.
const KindTexts kFacility = {
    "SELECT ジャンルテーブル.タイトル, 施設データテーブル.タイトル, 施設データテーブル.緯度, 施設データテーブル.経度 FROM "
    "ジャンルテーブル INNER JOIN 施設データテーブル ON ジャンルテーブル.ジャンルID = 施設データテーブル.ジャンルID",
    kPhoneFacility.orderBy, kPhoneFacility.prefecture, kPhoneFacility.city, kPhoneFacility.genre,
    kPhoneFacility.name, nullptr, kPhoneFacility.mesh,
};

const char* const kCategoryClause = "((ジャンルテーブル.カテゴリID)=%d)";

const KindTexts kUrl = {
    "SELECT SLAVEURLテーブル.タイトル, ジャンルテーブル.タイトル, SLAVEURLテーブル.URLアドレス, "
    "SLAVEURLテーブル.マスタURLID, SLAVEURLテーブル.ジャンルＩＤ, ＵＲＬテーブル.緯度, ＵＲＬテーブル.経度 FROM "
    "ジャンルテーブル INNER JOIN (ＵＲＬテーブル INNER JOIN SLAVEURLテーブル ON ＵＲＬテーブル.URLID = "
    "SLAVEURLテーブル.マスタURLID) ON ジャンルテーブル.ジャンルID = SLAVEURLテーブル.ジャンルID",
    " ORDER BY SLAVEURLテーブル.タイトル",
    "(ＵＲＬテーブル.県コード)=%d",
    "(ＵＲＬテーブル.市区町村コード)=%d",
    "(SLAVEURLテーブル.ジャンルID)=%d",
    "(SLAVEURLテーブル.タイトル) Like \"*%s*\"",
    nullptr,
    "((ＵＲＬテーブル.メッシュコード)>=%u AND (ＵＲＬテーブル.メッシュコード)<=%u) AND "
    "((ＵＲＬテーブル.メッシュコード MOD %u)>=%u AND (ＵＲＬテーブル.メッシュコード MOD %u)<=%u)",
};

const CString& And() { static const CString text(" AND "); return text; }
const CString& Or() { static const CString text(" OR "); return text; }

CString Formatted(const char* utf8Format, LONG value)
{
    CString text;
    text.Format(Cp932Literal(utf8Format).c_str(), static_cast<int>(value));
    return text;
}

// The OR list of a code list; empty for no codes.
CString OrList(const char* utf8Format, const std::vector<DWORD>& codes)
{
    // Each term is followed by OR, and JoinClauses cuts the last one off: codes 13 and 14 become
    // "((...)=13 OR (...)=14)".
    CString text;
    for (DWORD code : codes)
        text += Formatted(utf8Format, static_cast<LONG>(code)) + Or();
    return JoinClauses(text, Or());
}

// A keyword goes into a Jet literal with its quotes doubled, so it never
// ends the literal; its * and ? stay wildcards.
CString LiteralText(const CString& keyword)
{
    CString text = keyword;
    text.Replace("\"", "\"\"");
    return text;
}

CString KeywordClause(const char* utf8Format, const CString& keyword)
{
    CString text;
    text.Format(Cp932Literal(utf8Format).c_str(), LiteralText(keyword).GetString());
    return text;
}

// "1234567" -> "123-4567", "123" -> "123-????", "12" -> "12??????".
CString PostalPattern(CString keyword)
{
    if (keyword.GetLength() > 2 && keyword.Find('-') < 0)
        keyword.Insert(3, '-');
    while (keyword.GetLength() < 8)
        keyword += '?';
    return keyword;
}

CString Statement(const KindTexts& texts, const std::vector<CString>& pieces)
{
    CString joined;
    for (const CString& piece : pieces)
        joined += piece + And();
    joined = JoinClauses(joined, And());
    const CString select(Cp932Literal(texts.select));
    // Without a clause the bare SELECT is returned, with no ORDER BY or closing semicolon.
    if (joined.IsEmpty())
        return select;
    return select + " WHERE " + joined + CString(Cp932Literal(texts.orderBy)) + ";";
}

} // namespace

// Drops leading, repeated and trailing separators and puts the rest in brackets: " AND a AND  AND
// b AND " becomes "(a AND b)", and text of separators alone becomes an empty string.
CString JoinClauses(const CString& text, const CString& sep)
{
    const std::string& whole = text.str();
    const std::string& separator = sep.str();
    std::string result;
    size_t at = 0;
    // An empty separator would match at every position and never advance, so the loops are passed
    // over.
    if (!separator.empty()) {
        while (whole.compare(at, separator.size(), separator) == 0)
            at += separator.size();
        for (size_t found; (found = whole.find(separator, at)) != std::string::npos;) {
            result.append(whole, at, found + separator.size() - at);
            at = found + separator.size();
            while (whole.compare(at, separator.size(), separator) == 0)
                at += separator.size();
        }
    }
    result.append(whole, at, std::string::npos);
    if (!separator.empty() && result.size() >= separator.size() &&
        result.compare(result.size() - separator.size(), separator.size(), separator) == 0)
        result.resize(result.size() - separator.size());
    // The brackets keep an OR list whole when AND joins it to other clauses, as AND binds tighter.
    return result.empty() ? CString() : CString("(" + result + ")");
}

// Tests two-byte characters alone: one-byte ones pass, so ASCII or empty text also gives true.
bool IsKanaText(const CString& text)
{
    const std::string_view bytes = text.view();
    for (size_t i = 0; i < bytes.size();) {
        const size_t length = platform::text::CharBytesAt(bytes, i);
        if (length == 2) {
            const unsigned code = static_cast<unsigned char>(bytes[i]) << 8 | static_cast<unsigned char>(bytes[i + 1]);
            const bool hiragana = code >= 0x829F && code <= 0x82F1;
            // 0x7F is not a trail byte in code page 932, hence the hole in the katakana range.
            const bool katakana = code >= 0x8340 && code <= 0x8396 && code != 0x837F;
            if (!hiragana && !katakana)
                return false;
        }
        i += length;
    }
    return true;
}

bool IsPostalCodeText(const CString& text)
{
    for (char ch : text.view())
        if (!(ch >= '0' && ch <= '9') && ch != '-')
            return false;
    return true;
}

// Describes the square around a circle as one range of mesh codes plus a test on their remainder.
// The four corners are found in metres, turned back into codes and boxed, giving rows (high half)
// and columns (low half). Were the step between rows 100, rows 3 to 5 and columns 20 to 30 would
// give codes from 320 to 530 whose remainder by 100 is 20 to 30, so 450 is left out. An empty
// string means that no such range could be made.
CString BuildMeshRangeClause(const char* lpszFormat, const CLatLong& centre, LONG radius, const CSearchMap& map)
{
    double x = 0, y = 0;
    map.LatLongToMeter(DegreesToMsec(centre.latitude), DegreesToMsec(centre.longitude), &x, &y);
    const double corners[4][2] = {
        {x - radius, y - radius}, {x + radius, y - radius}, {x - radius, y + radius}, {x + radius, y + radius}};
    // The cells' rectangle stands for the square only while each corner
    // lies in the centre's quarter of the globe, on its own side of the
    // centre: the codes of each hemisphere count away from the equator and
    // the prime meridian, and a corner past a pole or round the 180th
    // meridian has no code in its place. A wider circle is left to the
    // distance test of the rows alone.
    const bool north = centre.latitude >= 0.0, east = centre.longitude >= 0.0;
    CDWordPair halves[4];
    for (int i = 0; i < 4; ++i) {
        LONG latitude = 0, longitude = 0;
        map.MeterToLatLong(corners[i][0], corners[i][1], &latitude, &longitude);
        double lat = MsecToDegrees(latitude), lng = MsecToDegrees(longitude);
        NormalizeLongitude(lat, lng);
        // Follows the order of corners: the first two are southern, the even ones western.
        const bool south = i < 2, west = i % 2 == 0;
        if (!(std::fabs(lat) < 90.0) || (lat >= 0.0) != north || (lng >= 0.0) != east ||
            (south ? lat > centre.latitude : lat < centre.latitude) ||
            (west ? lng > centre.longitude : lng < centre.longitude))
            return CString();
        SplitHiLoWords(MeshCodeOf(CLatLong(lat, lng)), halves[i]);
    }
    CDWordPair low, high;
    PointsBoundingBox(halves, 4, low, high);
    // One pair of codes per high half: the box's row of cells.
    std::vector<CDWordPair> pairs;
    for (DWORD hi = low.first; hi <= high.first; ++hi)
        pairs.push_back({JoinHiLoWords({hi, low.second}), JoinHiLoWords({hi, high.second})});
    // With a single row the pitch stays 1, so both remainders are 0 and the MOD test lets
    // everything through; the plain range is then exact.
    DWORD minimum = pairs.front().first, maximum = pairs.front().second, pitch = 1;
    for (size_t i = 0; i < pairs.size(); ++i) {
        minimum = std::min(minimum, pairs[i].first);
        maximum = std::max(maximum, pairs[i].second);
        if (i == 1)
            pitch = pairs[1].first - pairs[0].first;
    }
    CString clause;
    clause.Format(lpszFormat, minimum, maximum, pitch, pairs[0].first % pitch, pitch, pairs[0].second % pitch);
    return "(" + clause + ")";
}

// Gives the entire statement, not the WHERE part alone, or an empty string for an unknown kind or
// a setting index past the end.
CString CKivSearchDB::BuildWhere(const CKivSearchCondition& condition, size_t settingIndex, CSearchMap* map)
{
    // Indexed by the kind's number, so the order must follow the kSearch constants; the range test
    // below keeps the null first slot unused.
    static const KindTexts* const kinds[] = {nullptr, &kTown, &kPostal, &kPhoneFacility, &kFacility, &kUrl};
    const LONG kind = condition.m_nKind;
    if (kind < kSearchTown || kind > kSearchUrl || settingIndex >= condition.m_settings.size())
        return CString();
    const KindTexts& texts = *kinds[kind];
    const SearchSettingInfo& setting = condition.m_settings[settingIndex];
    const CString& keyword = condition.m_strKeyword;

    CString keywordClause;
    if (!keyword.IsEmpty()) {
        // Tested before the kana case, because a code such as 123 consists of one-byte characters
        // and would pass IsKanaText too.
        if (kind == kSearchPostal && IsPostalCodeText(keyword))
            keywordClause = KeywordClause(kPostalCodeClause, PostalPattern(keyword));
        else if (texts.reading && IsKanaText(keyword))
            keywordClause = KeywordClause(texts.reading, keyword);
        else
            keywordClause = KeywordClause(texts.name, keyword);
        keywordClause = "(" + keywordClause + ")";
    }
    // Postal rows have no mesh text, and without a map no corner can be computed; both fall back
    // on the area codes.
    const bool circle = setting.rangeMode == kRangeByCircle && kind != kSearchPostal && map;
    std::vector<CString> pieces;
    // The kind's own number is the category in the database, which ties the values of these two
    // constants to its contents.
    if (kind == kSearchPhoneFacility || kind == kSearchFacility)
        pieces.push_back(Formatted(kCategoryClause, kind));
    if (kind == kSearchPostal)
        pieces.push_back(OrList(texts.genre, setting.genres));
    if (circle) {
        pieces.push_back(BuildMeshRangeClause(Cp932Literal(texts.mesh).c_str(), setting.centre, setting.radius, *map));
    } else {
        pieces.push_back(OrList(texts.prefecture, setting.prefectures));
        // City codes narrow the search under one prefecture alone; with 13 and 14 both chosen, a
        // plain OR list could not say which prefecture a city belongs to, so the cities are passed
        // over.
        if (setting.prefectures.size() == 1)
            pieces.push_back(OrList(texts.city, setting.cities));
    }
    if (kind != kSearchTown && kind != kSearchPostal)
        pieces.push_back(OrList(texts.genre, setting.genres));
    pieces.push_back(keywordClause);
    return Statement(texts, pieces);
}
