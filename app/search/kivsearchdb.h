#pragma once
// CKivSearchDB: the program's access to the search database of the current
// map area (opened read-only, exclusive, with its password), the lookup
// lists its bars and dialogs show, the search condition, and the keyword or
// condition search that hands its caller an open recordset and the rows it
// kept. Owned by the document, built with it and initialised again at every
// change of area. User-interface thread only.

#include "kivsearchcondition.h"
#include "masterurl.h"
#include "searchhost.h"

#include "platform/dao/daodatabase.h"

#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

class CDaoRecordset;

class CKivSearchDB {
public:
    // The environment file holds "searchneednotice"; the document may be
    // none (the search then only reads its database).
    CKivSearchDB(CSearchDocument* document, const char* lpszEnvironmentFile);
    ~CKivSearchDB();

    // Opens the area's database and loads every list. A database that
    // cannot be opened, or whose lists cannot be read, leaves the area
    // without search (Close); the second is told once.
    void Initialize(const CString& path);
    BOOL Connect(const CString& path);
    // An area without a database of its own (or one that cannot be opened):
    // the last area's is closed and its names and lists forgotten, so that
    // nothing searches it or shows its links any more.
    void Close();

    // 0, or the DAO error code of the second failed open.
    long LoadCodeList(std::vector<SearchCodeItem>& list, const char* lpszSql);
    long LoadFlaggedCodeList(std::vector<SearchCodeItem>& list, const char* lpszSql);
    bool LoadCities(long prefCode, std::vector<SearchCodeItem>& list);
    bool LoadMajorGenres(long categoryId, std::vector<SearchCodeItem>& list);
    bool LoadGenres(long categoryId, std::vector<SearchGenreItem>& list);
    bool LoadCodeNameMap();
    bool LoadInternetGenreInfo(std::vector<InternetGenreInfo>& array);

    // The kind, the keyword bar's text as the keyword and its list's
    // entries, in order, as the history.
    void SetKeyword(long kind, const CString& keyword, const std::vector<CString>& history);
    // False also when the condition has no settings at all.
    bool HasCondition(long kind) const;
    // The open recordset (the caller's), or none when nothing was found,
    // the user stopped the search or the statement could not be opened.
    CDaoRecordset* Search(std::vector<SearchResultItem>& results);

    // The prefecture, city and town an address text names, matched on
    // normalised names at character boundaries; needs the open database.
    void SearchAddress(const char* lpszAddress, AddressSearchResult& result);
    // in without any "町".
    static void StripTownChar(CString& out, const char* in);

    // The internet links of places. A database error ends a load, keeping
    // what it appended; slaves come ordered by title, then address.
    // False when there is no master of that id.
    bool GetMasterUrl(long id, CLatLong& position, CString& title, long& type);
    void LoadSlaveUrls(MasterUrlRecord& record);
    // Completes the items, which carry their masters' ids, and appends
    // their records; an item whose master is missing is dropped.
    void LoadMasterUrlsByIds(std::vector<MasterUrlItem>& items, MasterUrlRecords& records);
    // The masters of the genre (-1: of every genre), ordered by id.
    void LoadMasterUrlsByGenre(std::vector<MasterUrlItem>& items, MasterUrlRecords& records, long genreId);

    // The statement of the condition's kind with the setting of that index.
    static CString BuildWhere(const CKivSearchCondition& condition, size_t settingIndex, CSearchMap* map);

    CKivSearchCondition m_condition;
    // Set by whoever wants the saved settings read at the next Initialize.
    BOOL m_bRestoreProfile = FALSE;
    BOOL m_bSearchNotice = FALSE;
    // The result window minimises and shows all hits at once; the range and
    // genres stay when it closes. Kept while the program runs.
    BOOL m_bMinimizeResult = FALSE;
    BOOL m_bKeepCondition = FALSE;

private:
    long LoadList(std::vector<SearchCodeItem>& list, const char* lpszSql, bool flagged);
    CString AddressOf(LONG prefCode, LONG cityCode) const;

    CSearchDocument* m_pDocument;
    CString m_strEnvironmentFile;
    bool m_bEnvironmentRead = false;
    CDaoDatabase m_database;
    // The prefectures' names by code, and the cities' by their prefecture's
    // code and their own: apart, so that no code of a damaged table (a city
    // code of four digits, a prefecture code near the largest) takes the
    // name of another place or overflows a combined key.
    std::unordered_map<LONG, CString> m_prefectureNames;
    std::map<std::pair<LONG, LONG>, CString> m_cityNames;
};
