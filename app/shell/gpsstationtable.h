#pragma once
// CGpsStationTable: the GPS units the driver reports, at most 50, each
// with its track (CTrackPointList) and current position, and the two
// display settings the frame settings save and restore (whether the
// tracks show and how many points each keeps). The document applies each
// record of the GPS link here and the view draws the tracks. Owned by the
// document; user-interface thread only.

#include "gpsrecord.h"

#include "app/points/trackpointlist.h"

#include <map>
#include <memory>

class CDC;
class CKivMap;

class CGpsStationTable {
public:
    static constexpr int kMaxUnits = 50;
    static constexpr int kMaxLocusNum = CTrackPointList::kMaxLimit;

    explicit CGpsStationTable(CKivMap* pMap = nullptr) : m_pMap(pMap) {}
    ~CGpsStationTable();

    // Applies a record of kind 2, 4, 8, 16 or 32 to its unit, making the
    // unit's track on its first record; 1 when applied, 0 otherwise (a
    // 51st unit, a track length the track refuses, an unknown unit to
    // select, a mark icon file that does not exist, which keeps the mark).
    int Update(CKivMap* pMapWnd, const GpsRecord& record);
    // The current unit's position (degrees); FALSE when it has none.
    BOOL Lookup(double& latitude, double& longitude) const;
    // A record's unit: its receiver id, or 1 for 0 and less.
    static int UnitIdOf(const GpsRecord& record);

    // Each passed on to every unit's track as well.
    void SetDispLocus(BOOL bDisp);
    BOOL GetDispLocus() const { return m_bDispLocus; }
    // 0 to 1000 points; any other count is refused and the length kept.
    void SetLocusNum(int nNum);
    int GetLocusNum() const { return m_nLocusNum; }

    // While running, each unit draws its track, or invalidates it on the map.
    void DrawAll(CDC* pDC) const;
    void InvalidateAll(CKivMap* pMapWnd) const;
    // Every unit gone; Reset also makes unit 1 the current one.
    void RemoveAll();
    void Reset();

    BOOL IsRunning() const { return m_bRunning; }
    void SetRunning(BOOL bRunning) { m_bRunning = bRunning; }
    int GetCurrentUnit() const { return m_nCurrentUnit; }
    int GetUnitCount() const { return static_cast<int>(m_units.size()); }
    const CTrackPointList* GetUnit(int nUnit) const;

private:
    CTrackPointList* UnitFor(int nUnit);

    CKivMap* m_pMap;
    std::map<int, std::unique_ptr<CTrackPointList>> m_units;
    BOOL m_bRunning = FALSE;
    int m_nCurrentUnit = 1;
    BOOL m_bDispLocus = TRUE;
    int m_nLocusNum = 100;
};
