#pragma once
// What the result lists and the result dialog ask of the document that
// owns the search: the map (its window, overlay container and moves,
// through the place host), the bookmark list, the place history, the found
// place, the last search's recordset and hits, and the telephone settings.
// The shell implements it. User-interface thread only.

#include "masterurl.h"
#include "searchtypes.h"

#include "platform/core/rect.h"

#include <vector>

class CBookmarkList;
class CInternetGenreList;
class CMenu;
class CDaoRecordset;
class CKivSearchDB;
class IOverlayLayer;
class IPlaceHost;

class CSearchResultHost {
public:
    virtual IPlaceHost* GetPlaceHost() = 0;
    // None when the document keeps no bookmarks.
    virtual CBookmarkList* GetBookmarks() = 0;
    // A search's marks shown around a position (degrees) go into the place
    // history, unless the layer holds too many.
    virtual void RecordResultPlace(IOverlayLayer* layer, double latitude, double longitude) = 0;
    virtual void SetTargetPlace(const CString& name, double latitude, double longitude) = 0;
    // The position at the centre of the map window; false when the map
    // cannot tell.
    virtual bool GetMapCentre(CLatLong& centre) = 0;

    virtual CKivSearchDB* GetSearchDB() = 0;
    // The recordset of the last search and its hits. Whoever deletes the
    // recordset clears it here with TakeResults.
    virtual CDaoRecordset* GetResultSet() = 0;
    virtual const std::vector<SearchResultItem>& GetResults() = 0;
    // Hands the recordset over to the caller, who deletes it; the document
    // keeps none after.
    virtual CDaoRecordset* TakeResultSet() = 0;
    // The search keyword bar takes the search's kind, keyword and history
    // and shows.
    virtual void RestoreKeywordBar() = 0;

    // The dial-up modem (an index into the voice line devices), whether the
    // calling dialog shows during a call, the Osaka number form (1: the
    // four-digit exchange), and how many voice lines telephony offers.
    virtual int GetModemId() = 0;
    virtual bool ShowsCallingDialog() = 0;
    virtual int GetPhoneNumberUpdate() = 0;
    virtual int RunDialer() = 0;

    // A search's hits from the condition dialog: the document keeps them
    // and the result window opens on them at topLeft (screen), after any
    // open one has gone with its recordset.
    virtual void ShowResults(CDaoRecordset* pSet, std::vector<SearchResultItem> results, BOOL bKeywordBarLinked,
                             const CPoint& topLeft) = 0;
    // The condition dialog opens at topLeft (screen).
    virtual void OpenConditions(BOOL bKeywordBarLinked, const CPoint& topLeft) = 0;
    // The document's target mark goes (the circle's page shows).
    virtual void ClearTargetMark() = 0;

    // The internet links of the marks. The first link becomes the current
    // one, which ConnectCurrentLink (command 32796 to the main window)
    // asks for and opens.
    virtual void SetSearchStrings(const std::vector<SlaveUrl>& links) = 0;
    virtual void ConnectCurrentLink() = 0;
    // The modeless list of the links, from which each can be opened.
    virtual void ShowUrlList(const std::vector<SlaveUrl>& links) = 0;
    // The pop-up of a grouping master's links (commands 41200 on) and that
    // of a single link ("接続(&J)"): the search results use the first of
    // each menu's two copies, the internet genre layer the second.
    virtual CMenu* GetLinksMenu(const std::vector<SlaveUrl>& links, bool bFirstCopy) = 0;
    virtual CMenu* GetSingleLinkMenu(bool bFirstCopy) = 0;
    // Asks (unless the user turned the question off) and opens the page.
    virtual BOOL ConnectLink(const CString& title, const CString& url) = 0;
    // The document's standing internet layer; none before it is made.
    virtual CInternetGenreList* GetInternetGenreList() = 0;

protected:
    ~CSearchResultHost() = default;
};
