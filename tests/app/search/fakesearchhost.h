#pragma once
// The document and the map as the search sees them, for its tests: the map
// is a plane where a millisecond of arc is a metre; the document records
// what the search told it and stops the search after a given row.

#include "app/search/searchhost.h"

#include <cmath>

class FakeSearchMap : public CSearchMap {
public:
    double GetDistance(LONG latitude1, LONG longitude1, LONG latitude2, LONG longitude2) const override
    {
        return std::hypot(double(latitude1) - latitude2, double(longitude1) - longitude2);
    }
    BOOL LatLongToMeter(LONG latitude, LONG longitude, double* x, double* y) const override
    {
        *x = longitude;
        *y = latitude;
        return TRUE;
    }
    BOOL MeterToLatLong(double x, double y, LONG* latitude, LONG* longitude) const override
    {
        *latitude = static_cast<LONG>(std::lround(y));
        *longitude = static_cast<LONG>(std::lround(x));
        return TRUE;
    }
};

class FakeSearchDocument : public CSearchDocument {
public:
    void SetSearchAvailable(BOOL available) override { m_available = available; }
    const CString* GetAreaInfo() const override { return m_area.IsEmpty() ? nullptr : &m_area; }
    void LoadSearchSettings(const CString&, std::vector<SearchSettingInfo>& settings) override
    {
        ++m_settingsLoads;
        if (!settings.empty())
            settings[0].radius = 77;
    }
    void SearchListsLoaded(const CKivSearchCondition&, int genreNumber, int mode,
                           const std::vector<InternetGenreInfo>& genres) override
    {
        m_genreNumber = genreNumber;
        m_mode = mode;
        m_genres = genres;
    }
    void ShowSearchPreparation(bool show) override { m_preparing += show ? 1 : -1; }
    std::atomic<bool>* ShowWaitWindow() override
    {
        m_searching = true;
        m_waiting = true;
        m_pumps = 0;
        return &m_searching;
    }
    void HideWaitWindow() override { m_waiting = false; }
    // The stop button pressed at the pump after the one that lets the
    // given number of pumps through.
    void PumpWaitWindow() override
    {
        if (m_stopAfterPumps >= 0 && m_pumps++ >= m_stopAfterPumps)
            m_searching = false;
    }
    CSearchMap* GetSearchMap() override { return &m_map; }

    BOOL m_available = -1;
    CString m_area;
    int m_settingsLoads = 0;
    int m_genreNumber = -1;
    int m_mode = -1;
    std::vector<InternetGenreInfo> m_genres;
    int m_preparing = 0;
    bool m_waiting = false;
    int m_pumps = 0;
    int m_stopAfterPumps = -1;
    std::atomic<bool> m_searching{false};
    FakeSearchMap m_map;
};
