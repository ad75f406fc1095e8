#pragma once
// A text label at a latitude/longitude (CMapPoint holds its position, the
// title shown and a free data string), with an optional icon at the same
// position and an optional leader line to a label standing elsewhere.
// Owned by the text list or by the engine; user-interface thread only.

#include "mapgraphic.h"
#include "mapiconmark.h"

#include "controlcore/mapmarkbase.h"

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

class CMapMark : public controlcore::CMapMarkOf<CMapGraphic, CMapIconMark, CMapCoord> {
public:
    // With an icon handle pointer the mark gets an icon at its position.
    CMapMark(const CLatLong& position, const CString& title, const HICON* icon, const SIZE* iconSize);

    CLatLong GetPosition() const override { return m_point.m_position; }
    void SetPosition(const CLatLong& position) override { m_point.m_position = position; }
    // The text's rectangle beside the anchor (controlcore's TextBounds).
    void GetBounds(RECT* out, CDC* pDC, POINT anchor, int marginX, int marginY) override;

    // The anchor moved sideways by the icon's half width.
    void GetLabelAnchor(POINT* out, POINT anchor) const;
    // Where the text stands: the leader point, or the logical point (moved
    // clear of the icon when there is one).
    virtual void GetLabelPoint(POINT* out, const CKivProjection* projection, const CMapCoord* mapper) const;

    // On: the text stands at the point given; off: the leader point follows
    // the position. The leader point's longitude is folded into -180..180.
    void SetLeader(BOOL on, const CLatLong* point);
    // Copies the leader point when asked; returns whether the leader is on.
    BOOL GetLeader(CLatLong* out) const;

    const CString& GetTitle() const { return m_point.m_strTitle; }
    void SetTitle(const CString& title) { m_point.m_strTitle = title; }
    const CString& GetData() const { return m_point.m_strData; }
    void SetData(const CString& data) { m_point.m_strData = data; }
    // 0 puts the text left of its anchor, 1 right of it.
    UINT GetPlacement() const { return m_nAlignment; }
    void SetPlacement(UINT placement) { m_nAlignment = placement; }
    void SetHidden(BOOL hidden) { m_bHidden = hidden; }
    CMapIconMark* GetIcon() const { return m_pIcon.get(); }

protected:
    COLORREF GetDrawnTextColor() const override;
    const CString& MarkText() const final { return m_point.m_strTitle; }
    POINT PositionToWindow(const CLatLong& position, const CKivProjection* projection,
                           const CMapCoord* mapper) const final;
    POINT LabelPointOf(const CKivProjection* projection, const CMapCoord* mapper) const final;

private:
    CMapPoint m_point;
};

} // namespace control98
