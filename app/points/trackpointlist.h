#pragma once
// Stands in for CTrackPointList, the trail of one GPS unit, until the
// point lists come: the positions reported (newest first, at most the
// limit), drawn as small squares in the trail colour, and the current
// position as a round mark in the mark colours. Owned by the GPS position
// table; user-interface thread only.

#include "platform/core/cstring.h"

#include <deque>
#include <utility>

class CDC;
class CKivMap;
class CWnd;

class CTrackPointList {
public:
    static constexpr int kMaxLimit = 1000;

    explicit CTrackPointList(CKivMap* pMap) : m_pMap(pMap) {}

    // The position (degrees) as the newest point; 1.
    int AddPosition(double latitude, double longitude, CWnd* pWnd);
    // Counts outside 0..1000 give 0 and change nothing; otherwise the
    // trail is cleared and the limit kept.
    int SetLimit(int nLimit, CWnd* pWnd);
    BOOL Clear(CWnd* pWnd);
    void SetVisible(BOOL bVisible) { m_bTrail = bVisible; }
    void SetShowMode(int nMode) { m_nShowMode = nMode; }
    void SetLabel(const char* lpszLabel) { m_strLabel = lpszLabel; }
    // Kind 0 a built-in symbol, else an icon file, which must exist: a
    // missing one throws CFileException and changes nothing.
    int SetMarkIcon(int nKind, const char* lpszPath, int nSize);
    void SetMarkColor(COLORREF color) { m_markColor = color; }
    void SetMarkSecondColor(COLORREF color) { m_markSecondColor = color; }
    void ApplyPointStyle(COLORREF color) { m_trailColor = color; }
    void ApplyPointFlag(BOOL bOutline, const COLORREF* pColor);

    void Draw(CDC* pDC) const;
    // Invalidates the map window where the list draws.
    void ForEachPoint(CWnd* pWnd) const;

    // The current position (degrees); FALSE before the first.
    BOOL GetCurrentPosition(double& latitude, double& longitude) const;
    int GetCount() const { return static_cast<int>(m_points.size()); }
    int GetLimit() const { return m_nLimit; }
    BOOL IsVisible() const { return m_bTrail; }
    int GetMarkKind() const { return m_nMarkKind; }
    const CString& GetMarkPath() const { return m_strMarkPath; }

private:
    CKivMap* m_pMap;
    std::deque<std::pair<double, double>> m_points;
    BOOL m_bHasMark = FALSE;
    std::pair<double, double> m_mark{0, 0};
    BOOL m_bTrail = TRUE;
    int m_nShowMode = 0;
    int m_nLimit = 100;
    CString m_strLabel;
    int m_nMarkKind = 0;
    CString m_strMarkPath;
    int m_nMarkSize = 0;
    COLORREF m_markColor = 0xFF0000;
    COLORREF m_markSecondColor = 0x00FF00;
    COLORREF m_trailColor = 0x0000FF;
    BOOL m_bOutline = FALSE;
    COLORREF m_outlineColor = 0;
};
