#pragma once
// The records the search shares with its tool bars, dialogs and result
// lists: lookup list entries, result records, internet genre information
// and the range-and-genre setting of one search kind. Value types.

#include "foundation/latlong.h"
#include "platform/core/cstring.h"

#include <vector>

// The search kinds, which are the category codes of the database.
enum : LONG { kSearchTown = 1, kSearchPostal = 2, kSearchPhoneFacility = 3, kSearchFacility = 4, kSearchUrl = 5 };

// An entry of the category, genre, prefecture and city lists.
struct SearchCodeItem {
    LONG code = 0;
    BYTE flag = 0;  // prefectures and cities: the row's 地域フラグ is 1
    CString name;
};

// A genre of the condition dialog's genre tree.
struct SearchGenreItem {
    LONG genreId = 0;
    CString title;
    LONG majorGenreId = 0;
};

// One row a search keeps.
struct SearchResultItem {
    LONG position = 0;  // absolute position in the returned recordset
    CString address;    // prefecture and city names (kinds 1 and 2)
    BYTE hasPosition = 0;
    // The stored (still scrambled) position of a kind 2 row, when it has one.
    LONG latitude = 0;
    LONG longitude = 0;
};

struct InternetGenreInfo {
    LONG genreId = 0;
    BYTE noArrow = 0;  // 1 when the genre's ArrowFlag is false
    LONG maxLayer = 0;
    LONG minLayer = 0;
};

// What an address search found (status), and where.
enum : LONG {
    kAddressWhole = 0,          // the town by its whole name
    kAddressShortened = 1,      // the town by a shortened name
    kAddressAmbiguousCity = 2,  // the city name stands for cities of several prefectures
    kAddressNoCity = 3,         // no city (also when a list cannot be read)
    kAddressNoTown = 4,         // prefecture and city, but no town
};

struct AddressSearchResult {
    LONG status = kAddressNoCity;
    // Prefecture, city and town names as the database spells them, as far
    // as they were found.
    CString name;
    // Degrees, longitude in -180..180; set for kAddressWhole and kAddressShortened.
    double latitude = 0.0;
    double longitude = 0.0;
};

// A place a search dialog asks the main frame to show (message 0x41E, which
// owns the record it carries).
struct SearchPlace {
    LONG id = 0;
    CString name;
    double latitude = 0.0;
    double longitude = 0.0;  // -180..180
};

// To the main frame: 0x491 (wParam a const CString* address) answers a new
// AddressSearchResult* the caller deletes; 0x41E (lParam a new SearchPlace*
// the frame deletes) shows the place.
enum : UINT { UM_ADDRESS_SEARCH = 0x0491, UM_SHOW_PLACE = 0x041E };

enum : LONG { kRangeByLists = 0, kRangeByCircle = 1 };

struct SearchSettingInfo {
    LONG kind = 0;
    LONG rangeMode = kRangeByLists;
    std::vector<DWORD> prefectures;
    std::vector<DWORD> cities;  // read only when exactly one prefecture is chosen
    std::vector<DWORD> majorGenres;
    std::vector<DWORD> genres;
    LONG radius = 0;      // metres
    LONG radiusUnit = 0;  // 0 entered in m, 1 in km
    LONG showRange = 0;
    CLatLong centre;
};
