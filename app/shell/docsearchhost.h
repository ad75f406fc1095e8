#pragma once
// CDocSearchHost: the document's side of the search database, which the
// document owns beside its CKivSearchDB: the search-available flag, the
// internet genre holder, the searching flag of the wait window, the
// preparation window, the hosted map control's distances and metres, the
// last search's recordset and hits, and the place a search found.
// User-interface thread only; the searching flag may be cleared from any.

#include "app/search/searchhost.h"
#include "app/search/searchresulthost.h"

#include "platform/win/menu.h"

#include <memory>

class CInternetGenreList;
class CKivDoc;
class CSearchWaitDlg;

class CDocSearchHost : public CSearchDocument, public CSearchMap, public CSearchResultHost {
public:
    explicit CDocSearchHost(CKivDoc& doc);
    ~CDocSearchHost() override;

    void SetSearchAvailable(BOOL available) override { m_bSearchAvailable = available; }
    const CString* GetAreaInfo() const override;
    void LoadSearchSettings(const CString& areaIniFile, std::vector<SearchSettingInfo>& settings) override;
    void SearchListsLoaded(const CKivSearchCondition& condition, int genreNumber, int internetFileMode,
                           const std::vector<InternetGenreInfo>& genres) override;
    void ShowSearchPreparation(bool show) override;
    std::atomic<bool>* ShowWaitWindow() override;
    void HideWaitWindow() override;
    void PumpWaitWindow() override;
    CSearchMap* GetSearchMap() override { return this; }

    double GetDistance(LONG latitude1, LONG longitude1, LONG latitude2, LONG longitude2) const override;
    BOOL LatLongToMeter(LONG latitude, LONG longitude, double* x, double* y) const override;
    BOOL MeterToLatLong(double x, double y, LONG* latitude, LONG* longitude) const override;

    IPlaceHost* GetPlaceHost() override;
    CBookmarkList* GetBookmarks() override;
    void RecordResultPlace(IOverlayLayer* layer, double latitude, double longitude) override;
    void SetTargetPlace(const CString& name, double latitude, double longitude) override;
    bool GetMapCentre(CLatLong& centre) override;
    CKivSearchDB* GetSearchDB() override;
    CDaoRecordset* GetResultSet() override { return m_pResultSet.get(); }
    const std::vector<SearchResultItem>& GetResults() override { return m_results; }
    CDaoRecordset* TakeResultSet() override;
    void RestoreKeywordBar() override;
    int GetModemId() override;
    bool ShowsCallingDialog() override { return m_bShowCallingDialog; }
    int GetPhoneNumberUpdate() override;
    int RunDialer() override;

    void ShowResults(CDaoRecordset* pSet, std::vector<SearchResultItem> results, BOOL bKeywordBarLinked,
                     const CPoint& topLeft) override;
    void OpenConditions(BOOL bKeywordBarLinked, const CPoint& topLeft) override;
    void ClearTargetMark() override;
    void SetSearchStrings(const std::vector<SlaveUrl>& links) override;
    void ConnectCurrentLink() override;
    void ShowUrlList(const std::vector<SlaveUrl>& links) override;
    CMenu* GetLinksMenu(const std::vector<SlaveUrl>& links, bool bFirstCopy) override;
    CMenu* GetSingleLinkMenu(bool bFirstCopy) override;
    BOOL ConnectLink(const CString& title, const CString& url) override;
    CInternetGenreList* GetInternetGenreList() override { return m_pGenreList.get(); }

    // The standing internet genre layer, made once the map exists.
    void CreateInternetGenreList();
    // Its layer leaves the overlay container, which must still be there.
    void DeleteInternetGenreList();
    // Link n of the link table; FALSE for none or a refusal.
    BOOL ConnectLinkPair(int n);

    // A new search's recordset (owned from here on) and hits; the previous
    // recordset, if any, is deleted.
    void SetResults(CDaoRecordset* pSet, std::vector<SearchResultItem> results);

    // The last Connect of the search database succeeded.
    BOOL m_bSearchAvailable = FALSE;

    // The internet genres of the current area, for its genre bar and layer.
    struct InternetGenreHolder {
        int genreNumber = 0;
        int internetFileMode = 0;
        CString area;  // the area's INI file
        std::vector<InternetGenreInfo> genres;
    } m_internetGenres;

    // The link the menus' "接続" (32796) opens, and the links of the last
    // grouping master's menu (41200 + n), at most 50.
    SlaveUrl m_currentLink;
    std::vector<SlaveUrl> m_linkTable;

    // The calling dialog shows while a search's call is up.
    bool m_bShowCallingDialog = true;

private:
    CKivDoc& m_doc;
    std::unique_ptr<CDaoRecordset> m_pResultSet;
    std::vector<SearchResultItem> m_results;
    // Deletes itself when its window goes.
    CSearchWaitDlg* m_pPreparation = nullptr;
    std::unique_ptr<CInternetGenreList> m_pGenreList;
    // Menus 346 (one link) and 347 (a master's links), two copies each.
    CMenu m_singleLinkMenus[2];
    CMenu m_linksMenus[2];
};
