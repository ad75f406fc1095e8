#pragma once
// The address search object of the second-edition control (_DKivSearch,
// class SearchCollect), as hosts call it: its dispatch identifiers and the
// two enumerations of its type library. Shared by the control module and
// its hosts.

#include "platform/com/comtypes.h"

namespace vstrnct2 {

enum : DISPID {
    dispidSearchKind = 1,
    dispidSearchAddress = 2,
    dispidSearchCount = 3,
    dispidSearchVisibleResult = 4,
    dispidSearchSearch = 101,
    dispidSearchClear = 102,
    dispidSearchMoveTo = 103,
    dispidSearchResultTitle = 104,
    dispidSearchResultPosition = 105,
};

// "検索ｵﾌﾞｼﾞｪｸﾄのSearchﾒｿｯﾄﾞの返り値": what Search answers.
enum SearchResultConstatnts : SHORT {
    srSuccess = 0,
    srNotSupport = 1,
    srFailedGetSearchFilePath = 2,
    srCD_ROMNotExist = 3,
    srDriveNotExist = 4,
    srFailedSearchFileOpen = 5,
    srFailedSearchFileRead = 6,
    srAnalyzeChoPart = 7,
    srAnalyzeChoNone = 8,
    srAnalyzeCityNone = 9,
    srAnalyzeCityAmbigous = 10,
};

// "検索の種別".
enum SearchKindConstants : SHORT {
    skAddressSearch = 0,
};

} // namespace vstrnct2
