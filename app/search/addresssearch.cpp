#include "kivsearchdb.h"
#include "storedposition.h"

#include "foundation/addresstext.h"
#include "platform/dao/daoexception.h"
#include "platform/dao/daofields.h"
#include "platform/dao/daorecordset.h"
#include "platform/text/cp932.h"
#include "platform/text/mbchar.h"

#include <optional>
#include <string>

using platform::text::Cp932Literal;
using platform::text::MbsFind;

namespace {

const char* Sql(const char* utf8) { return Cp932Literal(utf8).c_str(); }

std::string Normalized(const CString& name)
{
    CString out;
    NormalizeAddress(out, name);
    return out.str();
}

// A name found in the text: where, and how long its normalised form is.
struct CMatch {
    size_t position = 0;
    size_t length = 0;
};

// Where the normalised name stands in the text; an empty name stands nowhere.
std::optional<CMatch> Find(const std::string& text, const std::string& normalizedName)
{
    if (normalizedName.empty())
        return std::nullopt;
    const size_t at = MbsFind(text, normalizedName);
    if (at == std::string::npos)
        return std::nullopt;
    return CMatch{at, normalizedName.size()};
}

// The text without its last character.
std::string WithoutLastChar(const std::string& text)
{
    size_t last = 0;
    for (size_t i = 0; i < text.size(); i += platform::text::CharBytesAt(text, i))
        last = i;
    return text.substr(0, last);
}

struct CCity {
    LONG prefecture = 0;
    LONG code = 0;
    CString name;
};

// The cities the statement selects (prefecture code, city code, name); the
// open is tried twice, as the lists' are. False when it cannot be read.
bool ReadCities(CDaoDatabase& database, const char* lpszSql, std::vector<CCity>& cities)
{
    for (int attempt = 1; attempt <= 2; ++attempt) {
        cities.clear();
        try {
            CDaoRecordset set(&database);
            set.Open(dbOpenSnapshot, lpszSql, dbForwardOnly);
            for (; !set.IsEOF(); set.MoveNext())
                cities.push_back({FieldLong(set.GetFieldValue(0)), FieldLong(set.GetFieldValue(1)),
                                  FieldText(set.GetFieldValue(2))});
            return true;
        } catch (const CDaoException&) {
        }
    }
    cities.clear();
    return false;
}

struct CTownCandidate {
    CString name;
    double latitude = 0.0, longitude = 0.0;
    CMatch match;
};

} // namespace

void CKivSearchDB::StripTownChar(CString& out, const char* in)
{
    StripTownMark(out, in);
}

void CKivSearchDB::SearchAddress(const char* lpszAddress, AddressSearchResult& result)
{
    result.status = kAddressNoCity;
    const std::string text = Normalized(lpszAddress ? lpszAddress : "");

    std::vector<SearchCodeItem> prefectures;
    if (LoadCodeList(prefectures, Sql("SELECT * FROM [県テーブル]  ORDER BY 表示順序;")) != 0)
        return;
    const SearchCodeItem* prefecture = nullptr;
    std::string rest = text;
    for (const SearchCodeItem& item : prefectures) {
        if (const auto match = Find(text, Normalized(item.name))) {
            prefecture = &item;
            rest = text.substr(match->position + match->length);
            break;
        }
    }

    // A municipality's code is unique only within its prefecture (206 is
    // 府中市 of Tokyo and 日光市 of Tochigi): each city keeps its prefecture's
    // code beside its own, so that its towns are looked up in its own
    // prefecture even when the text names none.
    std::vector<CCity> cities;
    CString sql;
    if (prefecture)
        sql.Format(Sql("SELECT 市区町村テーブル.県コード, 市区町村テーブル.市区町村コード, 市区町村テーブル.市区町村名 "
                       "FROM [市区町村テーブル] WHERE 市区町村テーブル.県コード = %d ORDER BY 表示順序;"),
                   static_cast<int>(prefecture->code));
    else
        sql = Sql("SELECT 市区町村テーブル.県コード, 市区町村テーブル.市区町村コード, 市区町村テーブル.市区町村名 "
                  "FROM [市区町村テーブル] ORDER BY 市区町村テーブル.県コード, 表示順序;");
    if (!ReadCities(m_database, sql, cities))
        return;

    // The city named first in the text, by its longest name there. Two
    // cities of one name in two prefectures are ambiguous only when the
    // text names no prefecture; with one, the list holds its cities alone.
    const CString prefectureName = prefecture ? prefecture->name : CString();
    const CCity* city = nullptr;
    CMatch cityMatch;
    bool ambiguous = false;
    for (const CCity& item : cities) {
        const auto match = Find(rest, Normalized(item.name));
        if (!match)
            continue;
        if (!city || match->position < cityMatch.position ||
            (match->position == cityMatch.position && match->length > cityMatch.length)) {
            city = &item;
            cityMatch = *match;
            ambiguous = false;
        } else if (match->position == cityMatch.position && match->length == cityMatch.length) {
            ambiguous = true;
        }
    }
    if (ambiguous) {
        result.status = kAddressAmbiguousCity;
        return;
    }
    if (!city) {
        result.name = prefectureName;
        return;
    }
    rest = rest.substr(cityMatch.position + cityMatch.length);
    // The prefecture's name comes with the city when the text left it out.
    const LONG prefectureCode = city->prefecture;
    CString placeName = prefectureName;
    if (!prefecture) {
        for (const SearchCodeItem& item : prefectures)
            if (item.code == prefectureCode)
                placeName = item.name;
    }
    placeName += city->name;
    result.name = placeName;

    CString condition;
    condition.Format(Sql("(町大字専用テーブル.県コード)=%d AND (町大字専用テーブル.市区町村コード)=%d"),
                     static_cast<int>(prefectureCode), static_cast<int>(city->code));
    const CString townSql =
        CString(Sql("SELECT 町大字専用テーブル.町大字名, 町大字専用テーブル.緯度, 町大字専用テーブル.経度, "
                    "町大字専用テーブル.県コード, 町大字専用テーブル.市区町村コード FROM 町大字専用テーブル")) +
        " WHERE (" + condition + ");";

    // A failing town query keeps the place found so far, as no row would.
    std::vector<CTownCandidate> towns;
    try {
        CDaoRecordset set(&m_database);
        set.Open(dbOpenSnapshot, townSql);
        for (; !set.IsEOF(); set.MoveNext()) {
            CTownCandidate town;
            town.name = FieldText(set.GetFieldValue(0));
            CLatLong position;
            if (!DecodeStoredPosition(set.GetFieldValue(1), set.GetFieldValue(2), position))
                continue;
            town.latitude = position.latitude;
            town.longitude = position.longitude;
            towns.push_back(town);
        }
    } catch (const CDaoException&) {
        return;
    }
    if (towns.empty())
        return;

    const CTownCandidate* best = nullptr;
    CMatch bestMatch;
    for (CTownCandidate& town : towns) {
        const auto match = Find(rest, Normalized(town.name));
        if (match && (!best || match->length > bestMatch.length ||
                      (match->length == bestMatch.length && match->position < bestMatch.position))) {
            best = &town;
            bestMatch = *match;
        }
    }
    if (best) {
        result.status = kAddressWhole;
    } else {
        // Shortened names: without "町", and up to three characters cut
        // from the end, never below one double-byte character.
        CString stripped;
        StripTownChar(stripped, rest.c_str());
        const std::string shortRest = stripped.str();
        for (CTownCandidate& town : towns) {
            StripTownChar(stripped, Normalized(town.name).c_str());
            std::string tried = stripped.str();
            for (int attempt = 0; attempt < 4 && tried.size() >= 2; ++attempt, tried = WithoutLastChar(tried)) {
                const auto match = Find(shortRest, tried);
                if (match && (!best || match->length > bestMatch.length ||
                              (match->length == bestMatch.length && match->position < bestMatch.position))) {
                    best = &town;
                    bestMatch = *match;
                }
            }
        }
        if (best) {
            result.status = kAddressShortened;
        } else {
            for (const CTownCandidate& town : towns)
                if (IsWholeMunicipality(town.name, city->name, towns.size()))
                    best = &town;
            if (!best) {
                result.status = kAddressNoTown;
                return;
            }
            result.status = kAddressWhole;
        }
    }
    result.name = placeName + (IsWholeMunicipality(best->name, city->name, towns.size()) ? CString() : best->name);
    result.latitude = best->latitude;
    result.longitude = best->longitude;
}
