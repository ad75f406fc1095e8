#pragma once
// CTrackPointList: the trail of one GPS unit, a point list without a file.
// The positions the unit reported are kept newest first as small symbols
// (at most the limit, none closer than 100.0 map-distance units to the
// newest), and one current-position mark, a built-in symbol or a strip of
// direction images from a file, follows the unit and points where it goes.
// Owned by the GPS position table; user-interface thread only.

#include "pointfile.h"

class CMapGraphic;

class CTrackPointList : public CKivPointFile {
public:
    static constexpr int kMaxLimit = 1000;

    explicit CTrackPointList(CKivMap* pMap) : CKivPointFile(pMap) {}
    ~CTrackPointList() override;

    CMapObject* ParseLine(const CString&) override { return nullptr; }
    int FormatLine(CString&, CMapObject*) override { return 0; }
    // Takes the symbol mark over: a copy in the trail's look goes to the
    // head, the mark itself is deleted; 0 when it lies too close to the
    // newest point.
    int Add(CMapObject* pPoint) override;
    void Draw(CDC* pDC) override;
    void ForEachPoint(CWnd* pWnd) override;

    // A reported position (degrees): moves the current-position mark and
    // may add a trail point (the result of Add); 0 when it lay too close to
    // the mark to count. Every tenth position, from the first, has the
    // main window repaint the view and the map (RepaintMapView) when a
    // window is given; the others invalidate the mark on that window.
    int AddPosition(double latitude, double longitude, CWnd* pWnd);
    // Outside 0..1000: 0 and nothing changes; else the trail is cleared.
    int SetLimit(int nLimit, CWnd* pWnd);
    // Whether there were trail points; the whole window is invalidated.
    BOOL Clear(CWnd* pWnd);
    // Shown again, without trail or mark.
    void Reset(CWnd* pWnd);
    void SetVisible(BOOL bVisible) { m_bTrail = bVisible; }
    // Symbol kind of every trail point: 0 a triangle, 1 a circle.
    void SetShowMode(int nMode);
    void SetLabel(const char* lpszLabel);
    // Flag 0 a built-in symbol, else a strip of nSize direction images from
    // the file, which must exist: a missing one throws CFileException after
    // the old mark is gone. The next position makes the new mark.
    int SetMarkIcon(int nKind, const char* lpszPath, int nSize);
    void SetMarkColor(COLORREF color);
    void SetMarkSecondColor(COLORREF color);
    void ApplyPointStyle(COLORREF color);
    void ApplyPointFlag(BOOL bOutline, const COLORREF* pColor);

    // The current position (degrees); FALSE before the first.
    BOOL GetCurrentPosition(double& latitude, double& longitude) const;
    const CMapGraphic* GetMark() const { return m_pMark.get(); }
    int GetLimit() const { return m_nLimit; }
    BOOL IsVisible() const { return m_bTrail; }
    int GetMarkKind() const { return m_bIcon; }
    const CString& GetMarkPath() const { return m_strIconPath; }

private:
    void MakeMark();

    int m_bIcon = 0;
    CString m_strIconPath;
    int m_nIconSize = 0;
    int m_bTrail = 1;
    int m_nSymbolKind = 0;
    COLORREF m_crMark = 0xFF0000;
    COLORREF m_crMarkSecond = 0x00FF00;
    COLORREF m_crTrail = 0x0000FF;
    int m_bOutline = 0;
    COLORREF m_crOutline = 0;
    int m_nLimit = 100;
    CString m_strLabel;
    std::unique_ptr<CMapGraphic> m_pMark;
    int m_nPositions = 0;
};
