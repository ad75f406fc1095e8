#pragma once
// What the search asks of the program around it, as two small interfaces
// the application shell implements and hands to CKivSearchDB: the document
// (its flags, area, wait windows and lists) and the map control (distances
// and the plane in metres). User-interface thread only.

#include "kivsearchcondition.h"

#include <atomic>

class CSearchMap {
public:
    virtual ~CSearchMap() = default;
    // Positions in milliseconds of arc (3,600,000 to the degree).
    virtual double GetDistance(LONG latitude1, LONG longitude1, LONG latitude2, LONG longitude2) const = 0;
    virtual BOOL LatLongToMeter(LONG latitude, LONG longitude, double* x, double* y) const = 0;
    virtual BOOL MeterToLatLong(double x, double y, LONG* latitude, LONG* longitude) const = 0;
};

class CSearchDocument {
public:
    virtual ~CSearchDocument() = default;

    // Whether the search database of the current area is open.
    virtual void SetSearchAvailable(BOOL available) = 0;
    // The INI file of the current area; none when the map shows no area.
    virtual const CString* GetAreaInfo() const = 0;
    // The saved settings of the area's profile over the condition's.
    virtual void LoadSearchSettings(const CString& areaIniFile, std::vector<SearchSettingInfo>& settings) = 0;
    // The lists of a new area for the bars, the genre menu and the
    // document's internet genre holder (mode 1: with the genres' layers).
    virtual void SearchListsLoaded(const CKivSearchCondition& condition, int genreNumber, int internetFileMode,
                                   const std::vector<InternetGenreInfo>& genres) = 0;

    // The preparation window ("検索の準備をしています．．．") while a
    // statement is opened.
    virtual void ShowSearchPreparation(bool show) = 0;
    // Shows the wait window and sets the searching flag, which its cancel
    // clears (from whichever thread waits on it); the flag lives as long as
    // the document.
    virtual std::atomic<bool>* ShowWaitWindow() = 0;
    virtual void HideWaitWindow() = 0;
    // Lets the wait window's events (its stop button) through between rows.
    virtual void PumpWaitWindow() = 0;

    virtual CSearchMap* GetSearchMap() = 0;
};
