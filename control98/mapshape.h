#pragma once
// A text mark drawn in a box: plain, framed with a shadow, or underlined,
// and, when it has neither leader nor icon, with a triangle pointing from
// the text to its position.
// Owned by the text list or by the engine; user-interface thread only.

#include "mapmark.h"

#include "controlcore/mapshapebase.h"

namespace control98 {

class CMapShape : public controlcore::CMapShapeOf<CMapMark, CMapCoord> {
public:
    // pointer: non-zero draws the pointer triangle (without leader or icon).
    CMapShape(const CLatLong& position, const CString& title, int pointer, const HICON* icon,
              const SIZE* iconSize);

    // Moved a further 12 pixels out, clear of the pointer, when it has one.
    void GetLabelPoint(POINT* out, const CKivProjection* projection, const CMapCoord* mapper) const override;

    // 0 plain box, 1 framed box with a shadow, 2 underlined; others no box.
    int GetBoxStyle() const { return m_nBoxStyle; }
    void SetBoxStyle(int style) { m_nBoxStyle = style; }
    BOOL GetBoxFill() const { return m_bFilled; }
    void SetBoxFill(BOOL fill) { m_bFilled = fill; }
    int GetPointer() const { return m_nPointer; }
};

} // namespace control98
