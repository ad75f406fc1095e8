#pragma once
// CGpsStationTable stands in for the document's table of GPS units and
// their tracks, with the two display settings the frame settings save and
// restore (whether the tracks show and how many points each keeps) and
// whether a unit is being followed. The
// units, their tracks and the link that feeds them come with the GPS
// operation. Owned by the document; user-interface thread only.

#include "platform/core/wintypes.h"

class CGpsStationTable {
public:
    static constexpr int kMaxLocusNum = 1000;

    void SetDispLocus(BOOL bDisp) { m_bDispLocus = bDisp; }
    BOOL GetDispLocus() const { return m_bDispLocus; }
    // 0 to 1000 points; any other count is refused and the length kept.
    void SetLocusNum(int nNum);
    int GetLocusNum() const { return m_nLocusNum; }
    BOOL IsRunning() const { return m_bRunning; }

private:
    BOOL m_bDispLocus = TRUE;
    int m_nLocusNum = 100;
    BOOL m_bRunning = FALSE;
};
