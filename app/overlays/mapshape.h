#pragma once
// Stands in for the text shape of the marks family (CMapShape) until it lands: a text on a grey box beside a position.
// CMapShape: a text label at a position on the map, drawn on a framed
// light-grey box beside its point (placement 0 left, 1 right, 2 centred),
// or at its own label position when the label stands apart.
// User-interface thread only.

#include "mapobject.h"

#include "platform/core/cstring.h"

class CMapShape : public CMapGraphic {
public:
    CMapShape(const CLatLong& position, const CString& text, int bPointer = 1);

    CLatLong GetPosition() const override { return m_position; }
    void SetPosition(const CLatLong& position) override { m_position = position; }
    void GetWindowPoint(CPoint& point, CKivMap* pMap) const override;
    void GetBoundsAt(CRect& rect, CDC* pDC, CPoint anchor, int nMarginX, int nMarginY) override;
    void GetRegionAt(CDC* pDC, CPoint anchor, CRgn& region) override;
    void DrawAt(CDC* pDC, CPoint anchor) override;

    // With a non-zero flag the label stands at position, else at the
    // shape's own position.
    void SetLabelPosition(int bApart, const CLatLong& position);

    const CString& GetText() const { return m_strText; }
    int m_nPlacement = 1;

private:
    CLatLong m_position;
    CString m_strText;
    int m_bPointer;
    int m_bLabelApart = 0;
    CLatLong m_labelPosition;
};
