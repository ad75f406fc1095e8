// The address search over a version-3 search database: the prefecture and
// city tables and the towns of the city found.

#include "addressmatch.h"
#include "kivsearch.h"

#include "foundation/arcmsec.h"
#include "foundation/dblatlong.h"
#include "resources/vstrnct2ocx/searchdispids.h"

#include "platform/dao/daodatabase.h"
#include "platform/dao/daoexception.h"
#include "platform/dao/daofields.h"
#include "platform/dao/daorecordset.h"
#include "platform/text/cp932.h"

namespace vstrnct2 {

namespace {

constexpr const char* kConnect = ";PWD=QRMWZPLDXBNJ4";

// Table and column names are Japanese, so each literal piece of a statement passes through here
// before it is joined. The numbers added in between are ASCII digits and need no conversion.
const std::string& Sql(const char* utf8)
{
    return platform::text::Cp932Literal(utf8);
}

// A snapshot of the statement, tried once more when the first opening
// fails; the second failure is thrown.
void OpenSnapshot(CDaoRecordset& set, const char* sql, int options)
{
    try {
        set.Open(dbOpenSnapshot, sql, options);
    } catch (CDaoException&) {
        // This call stands outside the try block, so its exception leaves the function and reaches
        // the caller's handler.
        set.Open(dbOpenSnapshot, sql, options);
    }
}

// Keeps the order of the records, so an index found among the names is also valid for the records.
std::vector<CString> NamesOf(const std::vector<CCodeNameRecord>& records)
{
    std::vector<CString> names;
    for (const CCodeNameRecord& record : records)
        names.push_back(record.name);
    return names;
}

} // namespace

// The statement must give the code in its first column and the name in its second, because the
// fields are read by number.
LONG CKivSearch::RunCodeNameQuery(std::vector<CCodeNameRecord>& records, const char* sql, CDaoDatabase& database)
{
    CDaoRecordset set(&database);
    records.clear();
    try {
        OpenSnapshot(set, sql, dbForwardOnly);
        for (; !set.IsEOF(); set.MoveNext())
            records.push_back({FieldLong(set.GetFieldValue(0)), FieldText(set.GetFieldValue(1))});
    } catch (CDaoException& error) {
        // Rows read before the failure are dropped, so the caller never gets half a table.
        records.clear();
        // An error number of 0 would read as success to the callers, so another code takes its
        // place.
        return error.m_pErrorInfo->m_lErrorCode != 0 ? error.m_pErrorInfo->m_lErrorCode : kDaoInvalidArgument;
    }
    return 0;
}

SHORT CKivSearch::QueryDatabase(std::vector<CString>& titles, std::vector<CDblPoint>& positions)
{
    // Closed by its destructor on every way out.
    CDaoDatabase database;
    try {
        database.Open(m_strSearchPath, TRUE, TRUE, kConnect);
    } catch (CDaoException&) {
        return srFailedSearchFileOpen;
    }
    // A working copy: the search cuts text away from it, while the address the host set stays
    // whole.
    std::string text = WorkingText(m_strAddress);

    std::vector<CCodeNameRecord> prefectures;
    if (RunCodeNameQuery(prefectures, Sql("SELECT * FROM [県テーブル];").c_str(), database) != 0)
        return srFailedSearchFileOpen;
    const std::optional<size_t> found = FindPrefecture(text, NamesOf(prefectures));
    // Points into prefectures, which must not change from here on, since QueryTowns still reads
    // through the pointer. Null means that no prefecture was found.
    const CCodeNameRecord* const prefecture = found ? &prefectures[*found] : nullptr;

    std::string citySql = Sql("SELECT 市区町村テーブル.市区町村コード, 市区町村テーブル.市区町村名 FROM [市区町村テーブル]");
    // For a prefecture of code 13 the condition ends in "= 13". Without a prefecture the cities of
    // the whole table are compared.
    if (prefecture)
        citySql += Sql(" WHERE 市区町村テーブル.県コード = ") + std::to_string(prefecture->code);
    std::vector<CCodeNameRecord> cities;
    if (RunCodeNameQuery(cities, (citySql + ";").c_str(), database) != 0)
        return srFailedSearchFileOpen;
    std::vector<CCityCandidate> candidates;
    for (size_t i = 0; i < cities.size(); ++i) {
        size_t length = 0;
        // The candidate keeps the city's row, where the name starts in the text and how long the
        // match is. The last two decide what is cut off below.
        if (const std::optional<size_t> at = FindName(text, cities[i].name, length))
            candidates.push_back({i, *at, length});
    }
    CCityCandidate city;
    switch (ChooseCity(candidates, prefecture != nullptr, city)) {
    case CityChoice::none: return srAnalyzeCityNone;
    case CityChoice::ambiguous: return srAnalyzeCityAmbigous;
    case CityChoice::chosen: break;
    }
    // Drops the city's name and all that stands before it: a match at byte 6 with a length of 8
    // removes 14 bytes and leaves the text after the city.
    text.erase(0, city.position + city.length);
    const CCodeNameRecord& chosen = cities[city.index];
    const CString place = (prefecture ? prefecture->name : CString()) + chosen.name;
    return QueryTowns(database, text, place, prefecture, chosen, titles, positions);
}

SHORT CKivSearch::QueryTowns(CDaoDatabase& database, const std::string& text, const CString& place,
                             const CCodeNameRecord* prefecture, const CCodeNameRecord& city,
                             std::vector<CString>& titles,
                             std::vector<CDblPoint>& positions)
{
    // The prefecture's code is added only when one was found. Codes 13 and 101 give a condition on
    // 13, " AND ", then one on 101.
    std::string conditions;
    if (prefecture)
        conditions = Sql("(町大字専用テーブル.県コード)=") + std::to_string(prefecture->code) + " AND ";
    conditions += Sql("(町大字専用テーブル.市区町村コード)=") + std::to_string(city.code);
    const std::string sql =
        Sql("SELECT 町大字専用テーブル.町大字名, 町大字専用テーブル.緯度, 町大字専用テーブル.経度 FROM 町大字専用テーブル") +
        " WHERE (" + conditions + ");";

    // Rows whose stored position does not decode cannot be shown and are
    // left out.
    std::vector<CString> names;
    std::vector<CDblPoint> rowPositions;
    CDaoRecordset set(&database);
    try {
        OpenSnapshot(set, sql.c_str(), 0);
        // No row at all is answered as a missing city. Rows of which none matches the text give
        // srAnalyzeChoNone further down.
        if (set.IsEOF())
            return srAnalyzeCityNone;
        for (; !set.IsEOF(); set.MoveNext()) {
            ULONGLONG decoded = 0;
            if (!DecodeDbLatLongControl(static_cast<DWORD>(FieldLong(set.GetFieldValue(1))),
                                        static_cast<DWORD>(FieldLong(set.GetFieldValue(2))), decoded))
                continue;
            // The low 32 bits hold the latitude and the high 32 bits the longitude, in
            // milliseconds of arc. The casts to LONG bring the sign back: 0xFFFFFFFF becomes -1.
            const CLatLong position =
                MsecToLatLong(static_cast<LONG>(decoded & 0xFFFFFFFF), static_cast<LONG>(decoded >> 32));
            // Both lists grow only once a row has decoded, so a town's index is valid in each of
            // them.
            names.push_back(FieldText(set.GetFieldValue(0)));
            rowPositions.emplace_back(position.latitude, position.longitude);
        }
    } catch (CDaoException&) {
        return srFailedSearchFileOpen;
    }
    bool whole = false;
    const std::vector<size_t> towns = MatchTowns(text, names, city.name, whole);
    if (towns.empty())
        return srAnalyzeChoNone;
    for (const size_t town : towns) {
        titles.push_back(TownTitle(place, city.name, names[town], names.size()));
        positions.push_back(rowPositions[town]);
    }
    // Hits are handed over in both cases. The code only tells whether the match was whole, and
    // RunSearch keeps the hits either way.
    return whole ? srSuccess : srAnalyzeChoPart;
}

} // namespace vstrnct2
