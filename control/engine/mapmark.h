#pragma once
// A text label at a position (CMapPoint holds the position, the text and
// the host's data string), with an optional icon at the same position and
// an optional displaced label position joined to the point by a red leader
// line. Texts are CP932 and drawn in the context's font; a selected or bold
// label is drawn bold.
// Owned by its list; user-interface thread only.

#include "mapiconmark.h"
#include "mapobject.h"

#include "controlcore/mapmarkbase.h"

#include "platform/core/cstring.h"

#include <memory>

namespace vstrnct2 {

// The position value of a label; the longitude is folded when set.
class CMapPoint {
public:
    CMapPoint(const CLatLong& position, const CString& text) : m_position(Folded(position)), m_strText(text) {}

    CLatLong m_position;
    CString m_strText;
    CString m_strData;
};

class CMapMark : public controlcore::CMapMarkOf<CMapGraphic, CMapIconMark, CMapCoord> {
public:
    // With an icon handle pointer the label gets an icon at its position.
    CMapMark(const CLatLong& position, const CString& text, const CIconRecord* icon);

    void SetHidden(BOOL hidden) override { m_bHidden = hidden; }

    const CLatLong& GetPosition() const override { return m_point.m_position; }
    void SetPosition(const CLatLong& position) override { m_point.m_position = Folded(position); }
    // The text's rectangle beside the anchor (controlcore's TextBounds).
    CRect GetBounds(CDC* pDC, POINT anchor, int marginX, int marginY) override;

    // The anchor moved sideways by the icon's half width.
    POINT GetIconAnchor(POINT anchor) const { return IconAnchor(anchor); }
    // Where the text stands: the displaced label position, or the window
    // point (beside the icon when there is one).
    virtual POINT GetLabelPoint(const CKivProjection* projection, const CMapCoord* mapper) const;

    // Displaced: the label stands at the position given; else the label
    // position follows the point.
    void SetLabelPosition(BOOL displaced, const CLatLong& position);
    // The displaced flag; copies the label position when asked.
    BOOL GetLabelPosition(CLatLong* out) const;
    // A null icon removes it.
    void SetIconMark(const CIconRecord* icon);
    CMapIconMark* GetIconMark() const { return m_pIcon.get(); }

    const CString& GetText() const { return m_point.m_strText; }
    void SetText(const CString& text) { m_point.m_strText = text; }
    const CString& GetData() const { return m_point.m_strData; }
    void SetData(const CString& data) { m_point.m_strData = data; }
    // 0 puts the text left of its anchor, 1 right of it.
    UINT GetAlignment() const { return m_nAlignment; }
    void SetAlignment(UINT alignment) { m_nAlignment = alignment; }

protected:
    COLORREF GetDrawnTextColor() const override;
    const CString& MarkText() const final { return m_point.m_strText; }
    POINT PositionToWindow(const CLatLong& position, const CKivProjection* projection,
                           const CMapCoord* mapper) const final
    {
        return LatLongToWindow(position, projection, mapper);
    }
    POINT LabelPointOf(const CKivProjection* projection, const CMapCoord* mapper) const final
    {
        return GetLabelPoint(projection, mapper);
    }

private:
    CMapPoint m_point;
};

} // namespace vstrnct2
