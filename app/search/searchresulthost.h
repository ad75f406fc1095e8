#pragma once
// What the result lists and the result dialog ask of the document that
// owns the search: the map (its window, overlay container and moves,
// through the place host), the bookmark list, the place history, the found
// place, the last search's recordset and hits, and the telephone settings.
// The shell implements it. User-interface thread only.

#include "searchtypes.h"

#include <vector>

class CBookmarkList;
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

protected:
    ~CSearchResultHost() = default;
};
