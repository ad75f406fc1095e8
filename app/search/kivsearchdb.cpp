/*
 * Opens an area's search database, fills the lists and names drawn from it, and runs the
 * condition's search over it row by row. Initialize connects, loads the lists, resets the
 * condition from the loaded categories and hands everything to the document; a failed connection
 * or list load ends in Close instead. Search picks the setting of the condition's kind, has
 * BuildWhere make the statement and tests distances in code, row by row. The loaders and Search
 * share the one open m_database and turn DAO errors met while reading into return values or a
 * message.
 */
#include "kivsearchdb.h"
#include "storedposition.h"

#include "platform/dao/daofields.h"

#include "foundation/arcmsec.h"
#include "foundation/contentssettings.h"
#include "foundation/environsettings.h"
#include "platform/dao/daoexception.h"
#include "platform/dao/daorecordset.h"
#include "platform/text/cp932.h"
#include "platform/win/cursor.h"
#include "platform/win/messagebox.h"

using platform::text::Cp932Literal;

namespace {

constexpr const char* kConnect = ";PWD=QRMWZPLDXBNJ4";
// The wait window's events are let through once every so many rows.
constexpr int kRowsBetweenEvents = 64;

const char* Sql(const char* utf8) { return Cp932Literal(utf8).c_str(); }

void TellNoResult() { AfxMessageBox(Sql("検索結果が０件です")); }

// A table the search reads that cannot be read is told as lists that
// cannot be: a search that ends without a word would look as if it never ran.
void TellUnreadable() { AfxMessageBox(Sql("この地域の検索データを読み込めません。"), MB_ICONEXCLAMATION); }

// A stored position of the current row in milliseconds of arc; false when
// the row has none or its bytes do not decode.
bool RowPosition(const CDaoRecordset& set, LONG& latitude, LONG& longitude)
{
    CLatLong position;
    // On failure the two outputs are left unset, so the caller must look at the result first. In
    // milliseconds of arc a degree is 3,600,000, so 35.5 degrees become 127,800,000.
    if (!DecodeStoredPosition(set.GetFieldValue(Sql("緯度")), set.GetFieldValue(Sql("経度")), position))
        return false;
    latitude = DegreesToMsec(position.latitude);
    longitude = DegreesToMsec(position.longitude);
    return true;
}

} // namespace

CKivSearchDB::CKivSearchDB(CSearchDocument* document, const char* lpszEnvironmentFile)
    : m_pDocument(document), m_strEnvironmentFile(lpszEnvironmentFile ? lpszEnvironmentFile : "")
{
    if (m_strEnvironmentFile.IsEmpty())
        return;
    try {
        m_bSearchNotice = CEnvironSettings(m_strEnvironmentFile).m_nSearchNeedNotice == 1;
        // Set only once the read went through: after a throw it stays false, and the destructor
        // writes nothing over a value it never knew.
        m_bEnvironmentRead = true;
    } catch (const CException&) {
    }
}

CKivSearchDB::~CKivSearchDB()
{
    // Written back only when it changed, so that a run that never touched
    // it leaves the environment file as it found it.
    if (!m_bEnvironmentRead)
        return;
    // A destructor is noexcept by default, so a settings exception getting out of it would end the
    // program.
    try {
        const CEnvironSettings settings(m_strEnvironmentFile);
        // Both sides are reduced to yes or no before comparing: a stored 0 or 2 with the flag off
        // leaves the file alone.
        if ((settings.m_nSearchNeedNotice == 1) != static_cast<bool>(m_bSearchNotice))
            settings.SetSearchNeedNotice(m_bSearchNotice ? 1 : 0);
    } catch (const CException&) {
    }
}

BOOL CKivSearchDB::Connect(const CString& path)
{
    // One database object serves every area in turn, so the last area's database is closed before
    // the next is opened, and stays closed when that open fails.
    m_database.Close();
    try {
        m_database.Open(path, TRUE, TRUE, kConnect);
    } catch (const CDaoException&) {
        return FALSE;
    }
    return TRUE;
}

void CKivSearchDB::Close()
{
    m_database.Close();
    m_prefectureNames.clear();
    m_cityNames.clear();
    if (!m_pDocument)
        return;
    m_pDocument->SetSearchAvailable(FALSE);
    // The bars, the genre menu and the internet layer showed the last
    // database's lists: they go with it.
    m_condition.m_categories.clear();
    m_condition.m_genres.clear();
    m_condition.m_prefectures.clear();
    m_pDocument->SearchListsLoaded(m_condition, 0, 0, {});
}

void CKivSearchDB::Initialize(const CString& path)
{
    // Connect has closed only the last area's database; Close also clears the names it left and
    // tells the document.
    if (!Connect(path)) {
        Close();
        return;
    }
    if (m_pDocument)
        m_pDocument->SetSearchAvailable(TRUE);
    // The chain stops at the first list that fails. The list loaders return 0 for success and
    // LoadCodeNameMap returns true, hence the different tests.
    if (LoadCodeList(m_condition.m_categories, Sql("SELECT * FROM [カテゴリテーブル];")) != 0 ||
        LoadCodeList(m_condition.m_genres, Sql("SELECT ジャンルテーブル.ジャンルID, ジャンルテーブル.タイトル FROM "
                                               "ジャンルテーブル WHERE (((ジャンルテーブル.カテゴリID)=5));")) != 0 ||
        LoadFlaggedCodeList(m_condition.m_prefectures, Sql("SELECT * FROM [県テーブル]  ORDER BY 表示順序;")) != 0 ||
        !LoadCodeNameMap()) {
        // A database that opens but whose lists cannot be read searches
        // nothing: the area is one without search data, and the person
        // learns why once, not at each search that would fail.
        Close();
        TellUnreadable();
        return;
    }
    // Has to follow the category list, from which it makes the settings, and to come before
    // LoadSearchSettings, which is handed them.
    m_condition.Reset(true);
    // The bars and the genre menu take the new lists even when the area's
    // settings cannot be read (without its internet genres then): they
    // must not go on showing the last area's.
    int mode = 0, genreNumber = 0;
    const CString* area = m_pDocument ? m_pDocument->GetAreaInfo() : nullptr;
    if (area) {
        try {
            const CContentsSettings settings(*area);
            mode = settings.m_nInternetFileMode;
            // Taken as stored and checked below against the loaded list: with 12 genres, 12 stays
            // and 13 becomes 0.
            genreNumber = settings.m_nInternetCurrentGenreNo;
        } catch (const CException&) {
            // A null area also marks the settings as unreadable, so the saved search settings are
            // not loaded either.
            area = nullptr;
        }
    }
    if (area && m_bRestoreProfile)
        m_pDocument->LoadSearchSettings(*area, m_condition.m_settings);
    // A genre number the area's list does not have (a damaged setting, or a
    // list that has since grown shorter) would leave the genre bar showing
    // none while the layer shows every genre: it stands for all genres.
    if (genreNumber < 0 || static_cast<size_t>(genreNumber) > m_condition.m_genres.size())
        genreNumber = 0;
    std::vector<InternetGenreInfo> genres;
    // In mode 1 a genre number of 0, whether stored or set by the check above, becomes 1. The
    // loader's result is not looked at: an unreadable table does not stop the lists from reaching
    // the document.
    if (mode == 1) {
        LoadInternetGenreInfo(genres);
        if (genreNumber == 0)
            genreNumber = 1;
    }
    if (m_pDocument)
        m_pDocument->SearchListsLoaded(m_condition, genreNumber, mode, genres);
}

// Fields 0 and 1 are taken by place as code and name, so a statement must select them in that
// order. The flag is read by name, and only on request, since a table without that field would
// fail the load.
long CKivSearchDB::LoadList(std::vector<SearchCodeItem>& list, const char* lpszSql, bool flagged)
{
    list.clear();
    // The open is tried twice, as the engine's first open could fail on a
    // busy file; a damaged row ends the load as a failed open would.
    for (int attempt = 1;; ++attempt) {
        try {
            CDaoRecordset set(&m_database);
            set.Open(dbOpenSnapshot, lpszSql, dbForwardOnly);
            for (; !set.IsEOF(); set.MoveNext()) {
                SearchCodeItem item;
                item.code = FieldLong(set.GetFieldValue(0));
                item.name = FieldText(set.GetFieldValue(1));
                if (flagged)
                    item.flag = FieldLong(set.GetFieldValue(Sql("地域フラグ"))) == 1;
                list.push_back(item);
            }
            return 0;
        } catch (const CDaoException& e) {
            // Rows read before the error are dropped, so that the second try does not add them
            // twice and a final failure leaves an empty list.
            list.clear();
            if (attempt == 2)
                return e.m_pErrorInfo->m_lErrorCode;
        }
    }
}

long CKivSearchDB::LoadCodeList(std::vector<SearchCodeItem>& list, const char* lpszSql)
{
    return LoadList(list, lpszSql, false);
}

long CKivSearchDB::LoadFlaggedCodeList(std::vector<SearchCodeItem>& list, const char* lpszSql)
{
    return LoadList(list, lpszSql, true);
}

bool CKivSearchDB::LoadCities(long prefCode, std::vector<SearchCodeItem>& list)
{
    CString sql;
    sql.Format(Sql("SELECT 市区町村テーブル.市区町村コード, 市区町村テーブル.市区町村名, 市区町村テーブル.地域フラグ FROM "
                   "[市区町村テーブル] WHERE 市区町村テーブル.県コード = %d ORDER BY 表示順序;"),
               static_cast<int>(prefCode));
    return LoadFlaggedCodeList(list, sql) == 0;
}

bool CKivSearchDB::LoadMajorGenres(long categoryId, std::vector<SearchCodeItem>& list)
{
    CString sql;
    // The join gives one row per genre, so a major genre with four genres in the category would
    // come four times; the grouping makes it one. The category is grouped as well so that HAVING
    // can test it.
    sql.Format(Sql("SELECT 大項目ジャンルテーブル.大項目ID, 大項目ジャンルテーブル.項目名 FROM 大項目ジャンルテーブル "
                   "INNER JOIN ジャンルテーブル ON 大項目ジャンルテーブル.大項目ID = ジャンルテーブル.大項目ID GROUP BY "
                   "大項目ジャンルテーブル.大項目ID, 大項目ジャンルテーブル.項目名, ジャンルテーブル.カテゴリID HAVING "
                   "(((ジャンルテーブル.カテゴリID)=%d));"),
               static_cast<int>(categoryId));
    return LoadCodeList(list, sql) == 0;
}

bool CKivSearchDB::LoadGenres(long categoryId, std::vector<SearchGenreItem>& list)
{
    list.clear();
    CString sql;
    sql.Format(Sql("SELECT ジャンルテーブル.ジャンルID, ジャンルテーブル.タイトル, ジャンルテーブル.大項目ID FROM "
                   "ジャンルテーブル WHERE ジャンルテーブル.カテゴリID=%d;"),
               static_cast<int>(categoryId));
    try {
        CDaoRecordset set(&m_database);
        set.Open(dbOpenSnapshot, sql, dbForwardOnly);
        for (; !set.IsEOF(); set.MoveNext())
            list.push_back({FieldLong(set.GetFieldValue(0)), FieldText(set.GetFieldValue(1)),
                            FieldLong(set.GetFieldValue(2))});
    } catch (const CDaoException&) {
        // A half-read list could pass for a whole one, so the caller gets none of it.
        list.clear();
        return false;
    }
    return true;
}

// An error in the cities leaves the prefectures filled; Initialize then clears both maps through
// Close. Of rows with the same code, the last one gives the name.
bool CKivSearchDB::LoadCodeNameMap()
{
    m_prefectureNames.clear();
    m_cityNames.clear();
    try {
        CDaoRecordset prefectures(&m_database);
        prefectures.Open(dbOpenTable, Sql("県テーブル"));
        for (; !prefectures.IsEOF(); prefectures.MoveNext())
            m_prefectureNames[FieldLong(prefectures.GetFieldValue(Sql("県コード")))] =
                FieldText(prefectures.GetFieldValue(Sql("県名称")));
        CDaoRecordset cities(&m_database);
        cities.Open(dbOpenTable, Sql("市区町村テーブル"));
        for (; !cities.IsEOF(); cities.MoveNext())
            m_cityNames[{FieldLong(cities.GetFieldValue(Sql("県コード"))),
                         FieldLong(cities.GetFieldValue(Sql("市区町村コード")))}] =
                FieldText(cities.GetFieldValue(Sql("市区町村名")));
    } catch (const CDaoException&) {
        return false;
    }
    return true;
}

bool CKivSearchDB::LoadInternetGenreInfo(std::vector<InternetGenreInfo>& array)
{
    array.clear();
    try {
        CDaoRecordset set(&m_database);
        set.Open(dbOpenTable, "InternetGenreInfoTable");
        for (; !set.IsEOF(); set.MoveNext()) {
            InternetGenreInfo info;
            info.genreId = FieldLong(set.GetFieldValue(Sql("ジャンルＩＤ")));
            // The sense is turned round: an ArrowFlag of 0 makes noArrow true.
            info.noArrow = FieldLong(set.GetFieldValue("ArrowFlag")) == 0;
            info.maxLayer = FieldLong(set.GetFieldValue("MaxLayer"));
            info.minLayer = FieldLong(set.GetFieldValue("MinLayer"));
            array.push_back(info);
        }
    } catch (const CDaoException&) {
        return false;
    }
    return true;
}

void CKivSearchDB::SetKeyword(long kind, const CString& keyword, const std::vector<CString>& history)
{
    m_condition.m_nKind = kind;
    m_condition.m_strKeyword = keyword;
    m_condition.m_keywordHistory = history;
}

bool CKivSearchDB::HasCondition(long kind) const
{
    // For a kind without a setting of its own, FindSetting gives the first one, and the answer is
    // about that. A circle counts as a condition by itself; any other range needs a prefecture or
    // a genre.
    const SearchSettingInfo* setting = m_condition.FindSetting(kind);
    return setting && (setting->rangeMode == kRangeByCircle || !setting->prefectures.empty() ||
                       !setting->genres.empty());
}

// An unknown code adds nothing: a known prefecture with an unknown city gives the prefecture's
// name alone, and two unknown codes give an empty text.
CString CKivSearchDB::AddressOf(LONG prefCode, LONG cityCode) const
{
    CString address;
    if (const auto prefecture = m_prefectureNames.find(prefCode); prefecture != m_prefectureNames.end())
        address += prefecture->second;
    if (const auto city = m_cityNames.find({prefCode, cityCode}); city != m_cityNames.end())
        address += city->second;
    return address;
}

CDaoRecordset* CKivSearchDB::Search(std::vector<SearchResultItem>& results)
{
    CWaitCursor wait;
    results.clear();
    const LONG kind = m_condition.m_nKind;
    const SearchSettingInfo* setting = m_condition.FindSetting(kind);
    if (!setting || !m_database.IsOpen())
        return nullptr;
    CSearchMap* map = m_pDocument ? m_pDocument->GetSearchMap() : nullptr;

    // Closed on every way out with the recordset that goes with it.
    std::unique_ptr<CDaoRecordset> positions;
    if (kind == kSearchPostal) {
        try {
            positions = std::make_unique<CDaoRecordset>(&m_database);
            positions->Open(dbOpenTable, Sql("位置情報テーブル"));
            // Seek works only on a table-type recordset with a current index.
            positions->SetCurrentIndex("PrimaryKey");
        } catch (const CDaoException&) {
            // The search goes on without the position table; the lookup in the row loop is then
            // skipped.
            positions.reset();
        }
    }
    if (m_pDocument)
        m_pDocument->ShowSearchPreparation(true);
    auto set = std::make_unique<CDaoRecordset>(&m_database);
    try {
        // The setting points into m_settings, so its distance from the start is the index
        // BuildWhere wants. The snapshot is not forward-only, because the code below returns to
        // the first row.
        set->Open(dbOpenSnapshot, BuildWhere(m_condition, static_cast<size_t>(setting - m_condition.m_settings.data()), map));
    } catch (const CDaoException&) {
        set.reset();
    }
    if (m_pDocument)
        m_pDocument->ShowSearchPreparation(false);
    if (!set) {
        TellUnreadable();
        return nullptr;
    }
    // Both ends at once mean an empty recordset, on which MoveFirst would throw.
    if (set->IsEOF() && set->IsBOF()) {
        TellNoResult();
        return nullptr;
    }
    // Distances are measured by the map; without one the rows are taken as the statement gives
    // them.
    const bool circle = setting->rangeMode == kRangeByCircle && map;
    const LONG centreLatitude = DegreesToMsec(setting->centre.latitude);
    const LONG centreLongitude = DegreesToMsec(setting->centre.longitude);

    // Takes the place of the wait window's flag when there is no document; it stays true, so such
    // a search runs to its end.
    std::atomic<bool> alone{true};
    std::atomic<bool>* searching = m_pDocument ? m_pDocument->ShowWaitWindow() : &alone;
    bool failed = false;
    try {
        set->MoveFirst();
        for (int row = 0; !set->IsEOF(); set->MoveNext(), ++row) {
            // Events are let through at rows 0, 64, 128 and so on, while the flag is tested at
            // every row. Rows outside the circle count too, since continue still runs the loop's
            // step.
            if (m_pDocument && row % kRowsBetweenEvents == 0)
                m_pDocument->PumpWaitWindow();
            if (!searching->load())
                break;
            if (circle) {
                LONG latitude = 0, longitude = 0;
                // A row without a readable position is dropped, as its distance is unknown; one
                // exactly on the radius is kept.
                if (!RowPosition(*set, latitude, longitude) ||
                    map->GetDistance(latitude, longitude, centreLatitude, centreLongitude) > setting->radius)
                    continue;
            }
            SearchResultItem item;
            // This is the row's place in the recordset, not in results: if only its first and
            // fourth rows lie in the circle, the items carry 0 and 3.
            item.position = set->GetAbsolutePosition();
            if (kind == kSearchTown || kind == kSearchPostal)
                item.address = AddressOf(FieldLong(set->GetFieldValue(Sql("県コード"))),
                                         FieldLong(set->GetFieldValue(Sql("市区町村コード"))));
            if (kind == kSearchPostal && positions) {
                COleVariant id(FieldLong(set->GetFieldValue(Sql("位置情報ＩＤ"))));
                // An id of 0, or one the table lacks, sets no coordinates, but the row is kept all
                // the same.
                if (id.lVal != 0 && positions->Seek("=", &id)) {
                    item.latitude = FieldLong(positions->GetFieldValue(Sql("緯度")));
                    item.longitude = FieldLong(positions->GetFieldValue(Sql("経度")));
                    item.hasPosition = 1;
                }
            }
            results.push_back(item);
        }
        // The loop ends past the last row, or where it was stopped; the caller gets the recordset
        // at its first row.
        set->MoveFirst();
    } catch (const CDaoException&) {
        failed = true;
    }
    // Read before the window is hidden, as the flag came from the call that showed it.
    const bool cancelled = !searching->load();
    if (m_pDocument)
        m_pDocument->HideWaitWindow();
    // An error is told even if the user also stopped the search; a stop alone is silent. Either
    // way the rows kept so far are discarded, so results never holds items without their
    // recordset.
    if (failed || cancelled || results.empty()) {
        if (failed)
            TellUnreadable();
        else if (!cancelled)
            TellNoResult();
        results.clear();
        return nullptr;
    }
    // From here the caller must delete the recordset, and use it only while the database is open;
    // on the earlier returns the unique_ptr frees it.
    return set.release();
}
