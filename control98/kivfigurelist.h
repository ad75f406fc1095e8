#pragma once
// The engine's list of polylines or of polygons: drawn head first, either
// as each figure's style says or with the engine's style for the figures
// without one of their own. It has no file form: it reads no object from a
// line and writes none.
// Owned by the engine; user-interface thread only.

#include "kivoverlaylist.h"

namespace control98 {

class CGenreStyle;

class CKivFigureList : public CKivOverlayList {
public:
    CMapObject* ParseLine(const CString& line) override;
    BOOL FormatLine(CMapObject* object, CString& out) override;
    // Every enabled figure that meets the mapper's rectangle, head first.
    void Draw(CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper) override;
    // As Draw, with the style applied to the context for the pass and made
    // the style of each figure that has none of its own.
    virtual void DrawStyled(CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper,
                            CGenreStyle* style);
};

} // namespace control98
