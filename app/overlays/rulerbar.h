#pragma once
// The scale rulers docked beside the map view: CRulerBar, one horizontal
// along the top and one vertical along the left, each showing a scale in
// metres or kilometres for the map of the active view and two markers the
// user drags (CRulerMarker). The ground distance between the markers is
// shown in a small yellow tip (CRulerTip) drawn on the map window outside
// its paint, so that the map's next repaint removes it; while a marker is
// dragged a guide line of the document runs across the map from it. The
// "※" button at the end of the horizontal ruler puts the markers of both
// rulers back at the ends of their scales.
//
// The main frame owns both rulers (the vertical one is control bar 101)
// and hands them the host (rulerhost.h). The bar's face is a window of its
// own inside the dock bar, which paints itself and takes the mouse.
// User-interface thread only.

#include "rulerscale.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/font.h"
#include "platform/win/controlbar.h"

#include <memory>

class CRulerBar;
class CRulerHost;

// One draggable marker: a picture with its mask, placed by one of its
// edges at the position.
class CRulerMarker {
public:
    // 1: the picture's left edge at x, centred on y; 2: its right edge at
    // x; 3: its top edge at y, centred on x; 4: its bottom edge at y.
    enum Anchor { anchorLeft = 1, anchorRight = 2, anchorTop = 3, anchorBottom = 4 };

    // The picture of resource nIDBitmap and its mask, nIDBitmap + 1.
    CRulerMarker(int nAnchor, UINT nIDBitmap);

    void SetPosition(CPoint position) { m_position = position; }
    CPoint GetPosition() const { return m_position; }
    CRect GetRect() const;
    BOOL HitTest(CPoint point) const { return GetRect().PtInRect(point); }
    // Drawn only while its position lies inside the track.
    void Draw(CDC* pDC, const CRect& track);

private:
    int m_nAnchor;
    CPoint m_position;
    CSize m_size;
    CBitmap m_image;
    CBitmap m_mask;
};

// The distance tip: its rectangle on the map window and its text.
struct CRulerTip {
    CRect m_rect;
    CString m_strText;
};

class CRulerBar : public CControlBar {
public:
    CRulerBar();
    ~CRulerBar() override;

    BOOL Create(CWnd* pParent, DWORD dwStyle, UINT nID);
    void SetHost(CRulerHost* pHost) { m_pHost = pHost; }
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    // The idle update: the scale follows the map of the active view.
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    // Both markers back at the ends of the track, the ruler's guide lines
    // hidden.
    void ResetMarkers();
    // The distance text, and with bLayout the tip placed and drawn on the
    // map window.
    void UpdateDistance(BOOL bLayout);

    const CRulerScale& GetScale() const { return m_scale; }
    // The markers (1 or 2), null before the first painting.
    CRulerMarker* GetMarker(int n) const { return n == 1 ? m_pMarker1.get() : m_pMarker2.get(); }
    const CRulerTip& GetTip() const { return m_tip; }
    // The window the ruler is drawn in and takes the mouse.
    CWnd* GetFace() const { return m_pFace.get(); }
    // The track the markers move in and the "※" button (face coordinates).
    CRect GetTrackRect() const;
    CRect GetButtonRect() const;

private:
    friend class CRulerFace;
    enum : UINT_PTR { kHoverTimer = 2, kTooltipTimer = 3 };

    void Paint(CDC* pDC);
    void PaintScale(CDC* pDC, const CRect& track);
    void OnFaceButtonDown(CPoint point);
    void OnFaceMouseMove(CPoint point);
    void OnFaceButtonUp(CPoint point);
    void OnFaceSize();
    void OnFaceTimer(UINT_PTR nIDEvent);
    void CreateMarkers();
    void RemoveMarkers();
    void HideTooltip();
    // The guide line of a marker across the map, or hidden.
    void SetGuideLine(int nMarker, BOOL bShow);
    // A point of the face as a point of the map window.
    CPoint ToMap(CPoint point, CWnd* pMap) const;
    void DrawTip(CWnd* pMap);

    CRulerHost* m_pHost = nullptr;
    BOOL m_bHorz = TRUE;
    std::unique_ptr<CWnd> m_pFace;
    CFont m_scaleFont;
    CFont m_tipFont;
    CRulerScale m_scale;
    BOOL m_bButtonPressed = FALSE;
    BOOL m_bHoverArmed = FALSE;
    std::unique_ptr<CRulerMarker> m_pMarker1;
    std::unique_ptr<CRulerMarker> m_pMarker2;
    CRulerTip m_tip;
    int m_nDragging = 0;
};
