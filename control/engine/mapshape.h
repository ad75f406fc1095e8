#pragma once
// A framed label: a background box with a shadow, a plain background or an
// underline, and a red pointer triangle from the point to the box while the
// label stands beside its point without an icon. Labels of AddText, of
// search results and of scripts.
// Owned by its list; user-interface thread only.

#include "mapmark.h"

#include "controlcore/mapshapebase.h"

namespace vstrnct2 {

class CMapShape : public controlcore::CMapShapeOf<CMapMark, CMapCoord> {
public:
    CMapShape(const CLatLong& position, const CString& text, BOOL pointer, const CIconRecord* icon);

    // Moved 12 pixels off the point for the pointer.
    POINT GetLabelPoint(const CKivProjection* projection, const CMapCoord* mapper) const override;

    // 0 background only, 1 frame with shadow, 2 underline.
    int GetFrameKind() const { return m_nBoxStyle; }
    void SetFrameKind(int kind) { m_nBoxStyle = kind; }
    BOOL IsFilled() const { return m_bFilled; }
    void SetFilled(BOOL filled) { m_bFilled = filled; }
};

} // namespace vstrnct2
