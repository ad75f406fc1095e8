#pragma once
// A text label at a latitude/longitude (CMapPoint holds its position, the
// title shown and a free data string), with an optional icon at the same
// position and an optional leader line to a label standing elsewhere.
// Owned by the text list or by the engine; user-interface thread only.

#include "mapgraphic.h"
#include "mapiconmark.h"

#include "platform/core/cstring.h"

#include <memory>

namespace control98 {

// The position record of a text mark.
class CMapPoint : public CObject {
public:
    CMapPoint(const CLatLong& position, const CString& title) : m_position(position), m_strTitle(title) {}

    CLatLong m_position;
    CString m_strTitle;
    CString m_strData;
};

class CMapMark : public CMapGraphic {
public:
    // With an icon handle pointer the mark gets an icon at its position.
    CMapMark(const CLatLong& position, const CString& title, const HICON* icon, const SIZE* iconSize);

    // Sets the icon's too.
    void SetSelected(BOOL selected) override;
    // The leader, the icon, then the text at the label point.
    void Draw(CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper) override;
    // The text and the leader's area, then the icon's.
    void Invalidate(CWnd* pWnd, const CKivProjection* projection, const CMapCoord* mapper) override;
    // The text at the label point first, then the icon.
    BOOL HitTestPointDC(POINT point, CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper) override;
    BOOL HitTestRectDC(const RECT* rect, CDC* pDC, const CKivProjection* projection,
                       const CMapCoord* mapper) override;

    CLatLong GetPosition() const override { return m_point.m_position; }
    void SetPosition(const CLatLong& position) override { m_point.m_position = position; }
    // The text's rectangle beside the anchor (left of it for placement 0,
    // right of it otherwise), its height centred on the anchor; empty for a
    // hidden or untitled mark.
    void GetBounds(RECT* out, CDC* pDC, POINT anchor, int marginX, int marginY) override;
    void GetRegion(CDC* pDC, POINT anchor, CRgn* region) override;
    // The text centred in its rectangle.
    void DrawAt(CDC* pDC, POINT anchor) override;

    // The anchor moved sideways by the icon's half width.
    virtual void GetLabelAnchor(POINT* out, POINT anchor) const;
    // Where the text stands: the leader point, or the logical point (moved
    // clear of the icon when there is one).
    virtual void GetLabelPoint(POINT* out, const CKivProjection* projection, const CMapCoord* mapper) const;

    // On: the text stands at the point given; off: the leader point follows
    // the position.
    void SetLeader(BOOL on, const CLatLong* point);
    // Copies the leader point when asked; returns whether the leader is on.
    BOOL GetLeader(CLatLong* out) const;

    const CString& GetTitle() const { return m_point.m_strTitle; }
    void SetTitle(const CString& title) { m_point.m_strTitle = title; }
    const CString& GetData() const { return m_point.m_strData; }
    void SetData(const CString& data) { m_point.m_strData = data; }
    // 0 puts the text left of its anchor, 1 right of it.
    UINT GetPlacement() const { return m_nPlacement; }
    void SetPlacement(UINT placement) { m_nPlacement = placement; }
    BOOL IsBold() const { return m_bBold; }
    void SetBold(BOOL bold) { m_bBold = bold; }
    BOOL IsHidden() const { return m_bHidden; }
    void SetHidden(BOOL hidden) { m_bHidden = hidden; }
    CMapIconMark* GetIcon() const { return m_pIcon.get(); }

protected:
    // Whether the text shows at all: not hidden and titled.
    bool ShowsText() const { return !m_bHidden && !m_point.m_strTitle.IsEmpty(); }
    // The margins of the text rectangle that hit tests and drawing use.
    virtual CSize GetTextMargin() const { return CSize(0, 0); }
    virtual COLORREF GetDrawnTextColor() const;
    // The text in its rectangle with the margins, in the drawn colour.
    void DrawText(CDC* pDC, POINT anchor);

private:
    std::unique_ptr<CMapIconMark> m_pIcon;
    CMapPoint m_point;
    UINT m_nPlacement = 1;
    BOOL m_bLeader = FALSE;
    BOOL m_bBold = FALSE;
    CLatLong m_leaderPoint;
    BOOL m_bHidden = FALSE;
};

} // namespace control98
