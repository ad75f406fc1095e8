/*
 * Answers the questions of the result lists from public fields that a test sets beforehand, and
 * writes each order it is given into other fields for the test to read afterwards. The recordset
 * is the one thing whose ownership moves: ShowResults takes it in, GetResultSet lends it and
 * TakeResultSet hands it out.
 */
#pragma once
// The document as the result lists and the result dialog see it, for their
// tests: the map moves and places go to a recording place host, the found
// place, the history and the keyword bar are noted, and the recordset and
// hits are the test's.

#include "fakeplacehost.h"

#include "app/overlays/overlayinterfaces.h"
#include "app/search/kivsearchdb.h"
#include "app/search/searchresulthost.h"
#include "platform/dao/daorecordset.h"
#include "platform/win/menu.h"

#include <memory>
#include <string>
#include <vector>

class FakeResultHost : public CSearchResultHost {
public:
    IPlaceHost* GetPlaceHost() override { return &place; }
    CBookmarkList* GetBookmarks() override { return nullptr; }
    // Notes how many items the layer holds at the moment of the call, so a test can tell whether
    // the place was recorded before or after the layer was filled. The position is ignored.
    void RecordResultPlace(IOverlayLayer* layer, double, double) override { recorded.push_back(layer->GetCount()); }
    void SetTargetPlace(const CString& name, double latitude, double longitude) override
    {
        target = name.str();
        targetPosition = CLatLong(latitude, longitude);
    }
    bool GetMapCentre(CLatLong& centre) override
    {
        centre = CLatLong(35.5, 139.5);
        return true;
    }
    CKivSearchDB* GetSearchDB() override { return db; }
    CDaoRecordset* GetResultSet() override { return set.get(); }
    const std::vector<SearchResultItem>& GetResults() override { return results; }
    CDaoRecordset* TakeResultSet() override
    {
        // Counted even when there is no set to take. After the release GetResultSet returns null,
        // and the caller has to delete what it got.
        ++takes;
        return set.release();
    }
    void RestoreKeywordBar() override { ++barRestores; }
    int GetModemId() override { return 0; }
    bool ShowsCallingDialog() override { return showCalling; }
    int GetPhoneNumberUpdate() override { return phoneUpdate; }
    int RunDialer() override
    {
        ++dialerRuns;
        return lines;
    }

    void ShowResults(CDaoRecordset* pSet, std::vector<SearchResultItem> hits, BOOL linked, const CPoint& at) override
    {
        // Takes the set over and deletes the one held before, so a caller passing the held set
        // back must first have taken it with TakeResultSet.
        set.reset(pSet);
        results = std::move(hits);
        shownResults.push_back({linked, at});
    }
    void ClearTargetMark() override { ++targetClears; }
    void OpenConditions(BOOL linked, const CPoint& at) override { openedConditions.push_back({linked, at}); }
    void SetSearchStrings(const std::vector<SlaveUrl>& links) override { current = links; }
    void ConnectCurrentLink() override { ++currentConnects; }
    void ShowUrlList(const std::vector<SlaveUrl>& links) override { urlList = links; }
    CMenu* GetLinksMenu(const std::vector<SlaveUrl>& links, bool bFirstCopy) override
    {
        menuLinks = links;
        // Shared with GetSingleLinkMenu, so it tells of the latest menu asked for. The menu
        // returned is a member and lives as long as the host.
        firstCopy = bFirstCopy;
        return &linksMenu;
    }
    CMenu* GetSingleLinkMenu(bool bFirstCopy) override
    {
        firstCopy = bFirstCopy;
        return &singleLinkMenu;
    }
    BOOL ConnectLink(const CString& title, const CString& url) override
    {
        // Title and address are joined by one space, and the connection always counts as made.
        connected.push_back(title.str() + " " + url.str());
        return TRUE;
    }
    CInternetGenreList* GetInternetGenreList() override { return genreList; }

    FakePlaceHost place;
    // Not owned: the test keeps the database alive, and null stands for a document without one.
    CKivSearchDB* db = nullptr;
    std::unique_ptr<CDaoRecordset> set;
    std::vector<SearchResultItem> results;
    std::vector<int> recorded;
    std::string target;
    CLatLong targetPosition;
    int takes = 0;
    int barRestores = 0;
    bool showCalling = true;
    int phoneUpdate = 0;
    int lines = 1;
    int dialerRuns = 0;
    std::vector<std::pair<BOOL, CPoint>> shownResults;
    int targetClears = 0;
    std::vector<std::pair<BOOL, CPoint>> openedConditions;
    // The links' side.
    std::vector<SlaveUrl> current;
    std::vector<SlaveUrl> urlList;
    std::vector<SlaveUrl> menuLinks;
    std::vector<std::string> connected;
    int currentConnects = 0;
    bool firstCopy = false;
    CMenu linksMenu;
    CMenu singleLinkMenu;
    CInternetGenreList* genreList = nullptr;
};
