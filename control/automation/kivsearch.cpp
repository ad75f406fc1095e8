/*
 * Turns a Japanese address into a list of titled positions and shows each as a text on the map.
 * Search takes the file path and the data version from the engine, the version chooses the reader,
 * and RunSearch turns the reader's two parallel lists into results and map texts. Entry i of
 * m_results belongs to entry i of m_resultObjects, so the two must grow and be emptied together.
 * After Detach the engine pointer is null: results already found can still be read, but searching
 * and moving fail.
 */
#include "kivsearch.h"

#include "control/engine/kivmapengine.h"
#include "control/engine/kivmapview.h"
#include "control/engine/mapmark.h"

#include "foundation/arcmsec.h"
#include "resources/vstrnct2ocx/controlguids.h"
#include "resources/vstrnct2ocx/searchdispids.h"

#include <algorithm>

namespace vstrnct2 {

BEGIN_DISPATCH_MAP(CKivSearch, DIID__DKivSearch)
    DISP_PROPERTY_EX_ID(CKivSearch, "Kind", dispidSearchKind, GetKind, SetKind, VT_I2)
    DISP_PROPERTY_EX_ID(CKivSearch, "Address", dispidSearchAddress, GetAddress, SetAddress, VT_BSTR)
    DISP_PROPERTY_EX_ID(CKivSearch, "Count", dispidSearchCount, GetCount, SetNotSupported, VT_I4)
    DISP_PROPERTY_EX_ID(CKivSearch, "VisibleResult", dispidSearchVisibleResult, GetVisibleResult, SetVisibleResult,
                        VT_BOOL)
    DISP_FUNCTION_ID(CKivSearch, "Search", dispidSearchSearch, Search, VT_I2, VTS_NONE)
    DISP_FUNCTION_ID(CKivSearch, "Clear", dispidSearchClear, Clear, VT_EMPTY, VTS_NONE)
    DISP_FUNCTION_ID(CKivSearch, "MoveTo", dispidSearchMoveTo, MoveTo, VT_BOOL, VTS_I4)
    DISP_PROPERTY_PARAM_ID(CKivSearch, "ResultTitle", dispidSearchResultTitle, GetResultTitle, SetResultTitle,
                           VT_BSTR, VTS_I4)
    DISP_FUNCTION_ID(CKivSearch, "ResultPosition", dispidSearchResultPosition, ResultPosition, VT_BOOL,
                     VTS_I4 VTS_PI4 VTS_PI4)
END_DISPATCH_MAP()

namespace {

// The layer choices and the scale of the moves to results.
constexpr LONG kLayerMostWide = 0;
constexpr LONG kLayerMostNarrow = 3;
constexpr LONG kFrameScale = 3;

// Versions of the area's data that have a search.
constexpr LONG kSearchFileVersion = 2;
constexpr LONG kDatabaseVersion = 3;

} // namespace

CKivSearch::CKivSearch(CKivMapEngine& engine) : m_pEngine(&engine) {}

CKivSearch::~CKivSearch() = default;

HRESULT CKivSearch::QueryInterface(REFIID iid, void** object)
{
    // A null object pointer is left to the base class, as is every other interface id, so nothing
    // is written through it here.
    if (object && iid == IID_KivSearch) {
        *object = GetIDispatch(TRUE);
        return S_OK;
    }
    return CAutomationObject::QueryInterface(iid, object);
}

void CKivSearch::SetKind(SHORT)
{
    m_nKind = skAddressSearch;
}

void CKivSearch::Detach()
{
    m_pEngine = nullptr;
    // The length stays, so an index that passes IsInRange still finds an entry here. A null entry
    // makes SetResultTitle change the stored title alone.
    m_resultObjects.assign(m_resultObjects.size(), nullptr);
}

BOOL CKivSearch::GetVisibleResult() const
{
    return m_pEngine ? m_pEngine->GetVisibleResult() : FALSE;
}

void CKivSearch::SetVisibleResult(BOOL visible)
{
    if (m_pEngine)
        m_pEngine->SetVisibleResult(visible);
}

SHORT CKivSearch::Search()
{
    // A detached object gets an empty path too, so past the next check m_pEngine is known not to
    // be null.
    m_strSearchPath = m_pEngine ? m_pEngine->GetSearchFilePath() : CString();
    if (m_strSearchPath.IsEmpty())
        return srFailedGetSearchFilePath;
    if (m_nKind != skAddressSearch)
        return srNotSupport;
    LONG major = 0, minor = 0;
    if (!m_pEngine->GetAreaVersion(&major, &minor))
        return srNotSupport;
    return SearchAddress(major);
}

SHORT CKivSearch::SearchAddress(LONG version)
{
    // An area of another version has no search: nothing is cleared or added.
    if (version != kSearchFileVersion && version != kDatabaseVersion)
        return srNotSupport;
    // A version 3 database is queried during the search itself, but the lists of a version 2 file
    // must be in memory first. A failure here returns before RunSearch, so the earlier results
    // stay.
    if (version == kSearchFileVersion)
        if (const SHORT code = LoadLists(); code != srSuccess)
            return code;
    return RunSearch(version);
}

SHORT CKivSearch::RunSearch(LONG version)
{
    // Cleared before the reader runs: a search that then fails leaves an empty list, not the hits
    // of the last address.
    ClearResults();
    std::vector<CString> titles;
    std::vector<CDblPoint> positions;
    const SHORT code = version == kSearchFileVersion ? SearchTownFile(titles, positions)
                                                     : QueryDatabase(titles, positions);
    // srAnalyzeChoPart comes with hits, so they are added like those of a full match and the code
    // is passed on to the host.
    if (code != srSuccess && code != srAnalyzeChoPart)
        return code;
    for (size_t i = 0; i < titles.size(); ++i) {
        const CLatLong position(positions[i].x, positions[i].y);
        m_results.push_back({titles[i], CDblPoint(position.latitude, position.longitude)});
        m_resultObjects.push_back(m_pEngine->AddResultText(position.latitude, position.longitude, titles[i]));
    }
    return code;
}

void CKivSearch::ClearResults()
{
    m_results.clear();
    if (m_pEngine)
        m_pEngine->ClearResults();
    // These pointers refer to the engine's texts, so they must not outlive the clearing of its
    // list.
    m_resultObjects.clear();
}

BOOL CKivSearch::MoveTo(LONG index)
{
    if (!m_pEngine)
        return FALSE;
    // Framing needs two or more results. A single one is treated as index 0 below, and with none
    // index 0 is out of range, so the answer is FALSE.
    if (index == -1 && m_results.size() > 1) {
        // The frame starts as the first result and widens. Latitudes of 35, 36 and 35.5 degrees
        // give south 126000000 and north 129600000 milliseconds of arc.
        LONG south = DegreesToMsec(m_results.front().position.x), north = south;
        LONG west = DegreesToMsec(m_results.front().position.y), east = west;
        for (const CAddressSearchResult& result : m_results) {
            const LONG latitude = DegreesToMsec(result.position.x), longitude = DegreesToMsec(result.position.y);
            south = std::min(south, latitude);
            north = std::max(north, latitude);
            west = std::min(west, longitude);
            east = std::max(east, longitude);
        }
        const CLatLong lower = MsecToLatLong(south, west), upper = MsecToLatLong(north, east);
        return m_pEngine->MoveToRect(CDblPoint(lower.latitude, lower.longitude),
                                     CDblPoint(upper.latitude, upper.longitude), kFrameScale, kLayerMostWide,
                                     FALSE);
    }
    if (index == -1)
        index = 0;
    if (!IsInRange(index))
        return FALSE;
    const CDblPoint& position = m_results[static_cast<size_t>(index)].position;
    return m_pEngine->MoveTo(DegreesToMsec(position.x), DegreesToMsec(position.y), kLayerMostNarrow, 0);
}

CString CKivSearch::GetResultTitle(LONG index) const
{
    return IsInRange(index) ? m_results[static_cast<size_t>(index)].title : CString();
}

void CKivSearch::SetResultTitle(LONG index, LPCTSTR title)
{
    if (!IsInRange(index))
        return;
    m_results[static_cast<size_t>(index)].title = title;
    // A null entry, or an object that is not a CMapMark, ends the call with the stored title
    // already changed.
    auto* const text = dynamic_cast<CMapMark*>(m_resultObjects[static_cast<size_t>(index)]);
    if (!text)
        return;
    // The old text's area and the new one's: a longer title is drawn whole.
    CKivMapView* const view = m_pEngine ? m_pEngine->GetView() : nullptr;
    if (view)
        view->InvalidateGraphic(text);
    text->SetText(title);
    if (view)
        view->InvalidateGraphic(text);
}

BOOL CKivSearch::ResultPosition(LONG index, LONG* latitude, LONG* longitude)
{
    // When FALSE is returned neither output has been written, so the caller must not read them.
    if (!IsInRange(index) || !latitude || !longitude)
        return FALSE;
    const CDblPoint& position = m_results[static_cast<size_t>(index)].position;
    *latitude = DegreesToMsec(position.x);
    *longitude = DegreesToMsec(position.y);
    return TRUE;
}

} // namespace vstrnct2
