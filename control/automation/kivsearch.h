#pragma once
// The address search object a host reaches through the map control's
// SearchCollect property (_DKivSearch, class SearchCollect): the host sets
// a Japanese address, calls Search, reads the hits and moves the map to
// one of them or to all. The area's search file (data version 2: a
// compound file of list streams and one scrambled town stream per city) or
// search database (version 3) gives the prefectures, cities and towns;
// each hit is also shown on the map as a text of the engine's result list.
// Made by the engine's object factory with the control; the engine holds
// it, and the factory detaches it once the engine has gone, so a host that
// keeps it never reaches a control that is gone. A reference-counted
// automation object of the user-interface thread.

#include "kivaddresssource.h"

#include "foundation/dblgeom.h"

#include "platform/com/automationobject.h"
#include "platform/core/cstring.h"

#include <string>
#include <vector>

class CDaoDatabase;

namespace vstrnct2 {

class CKivMapEngine;
class CMapObject;

struct CAddressSearchResult {
    CString title;        // prefecture, city and town as the tables write them
    CDblPoint position;   // x latitude, y longitude (folded), degrees
};

// A row of a code list of the search database.
struct CCodeNameRecord {
    LONG code = 0;
    CString name;
};

class CKivSearch : public CAutomationObject {
    DECLARE_DISPATCH_MAP()
public:
    explicit CKivSearch(CKivMapEngine& engine);

    // Also answers IID_KivSearch with its dispatch interface.
    HRESULT QueryInterface(REFIID iid, void** object) override;
    // The engine has gone, and its result texts with it: the object
    // answers as one without an area.
    void Detach();

protected:
    // Leaves the engine's result texts to the engine.
    ~CKivSearch() override;

private:
    // The members of the dispatch interface.
    SHORT GetKind() const { return m_nKind; }
    // Any kind is stored as the only one there is.
    void SetKind(SHORT kind);
    CString GetAddress() const { return m_strAddress; }
    void SetAddress(LPCTSTR address) { m_strAddress = address; }
    LONG GetCount() const { return static_cast<LONG>(m_results.size()); }
    BOOL GetVisibleResult() const;
    void SetVisibleResult(BOOL visible);
    SHORT Search();
    void Clear() { ClearResults(); }
    // -1 frames every result.
    BOOL MoveTo(LONG index);
    CString GetResultTitle(LONG index) const;
    // The map's text of the result changes with it.
    void SetResultTitle(LONG index, LPCTSTR title);
    // Milliseconds of arc.
    BOOL ResultPosition(LONG index, LONG* latitude, LONG* longitude);

    // The search by the area's data version: 2 loads the lists first.
    SHORT SearchAddress(LONG version);
    SHORT RunSearch(LONG version);
    void ClearResults();
    bool IsInRange(LONG index) const { return index >= 0 && index < GetCount(); }

    // Data version 2: the search file's lists and town streams.
    SHORT LoadLists();
    SHORT LoadListFile(const char* stream, std::vector<CString>& second, std::vector<CString>& first);
    SHORT SearchTownFile(std::vector<CString>& titles, std::vector<CDblPoint>& positions);
    BOOL LoadTownFile(const char* stream);

    // Data version 3: the search database.
    SHORT QueryDatabase(std::vector<CString>& titles, std::vector<CDblPoint>& positions);
    // The towns of the city matched against the text after it; place is
    // the title's prefecture and city.
    SHORT QueryTowns(CDaoDatabase& database, const std::string& text, const CString& place,
                     const CCodeNameRecord* prefecture, const CCodeNameRecord& city,
                     std::vector<CString>& titles, std::vector<CDblPoint>& positions);
    // 0, or the database's error number.
    static LONG RunCodeNameQuery(std::vector<CCodeNameRecord>& records, const char* sql, CDaoDatabase& database);

    CKivMapEngine* m_pEngine;  // null once detached
    SHORT m_nKind = 0;
    CString m_strAddress;
    CString m_strSearchPath;
    std::vector<CAddressSearchResult> m_results;
    // The engine's text of each result, by result.
    std::vector<CMapObject*> m_resultObjects;
    std::vector<CString> m_kindCodes, m_kindNames;
    std::vector<CString> m_prefectureNames, m_prefectureCodes;
    std::vector<CString> m_cityNames, m_cityCodes;
    // The last city's towns.
    std::vector<CString> m_townNames;
    std::vector<CDblPoint> m_townPositions;
    CKivAddressSource m_townSource;
};

} // namespace vstrnct2
