#pragma once
// The drawing style the figure lists give a device context before they draw
// their polylines and polygons: pen, fill and hatch, and the marks at a
// figure's vertices. Apply and Restore come in pairs around one drawing
// pass; the pen and brush exist only in between.
// One is embedded in the engine and one may belong to a figure; user-
// interface thread only.

#include "platform/gdi/gdiobject.h"

#include <memory>

class CDC;

namespace control98 {

// The type library's FillStyleConstants. The "Null" hatches leave what lies
// beneath visible between their lines; the others fill the gaps with the
// fill colour.
enum FillStyleConstants {
    fsSolid = 0,
    fsNull = 1,
    fsHorizontal = 2,
    fsVertical = 3,
    fsBDiagonal = 4,
    fsFDiagonal = 5,
    fsCross = 6,
    fsDiagCross = 7,
    fsNullHorizontal = 8,
    fsNullVertical = 9,
    fsNullBDiagonal = 10,
    fsNullFDiagonal = 11,
    fsNullCross = 12,
    fsNullDiagCross = 13,
};

class CGenreStyle {
public:
    CGenreStyle() = default;
    CGenreStyle(const CGenreStyle&) = delete;
    CGenreStyle& operator=(const CGenreStyle&) = delete;

    // Selects a pen of the pen style, width and colour, and a brush by fill
    // style: solid in the fill colour, a hatch in the hatch colour, or the
    // hollow stock brush for fsNull and for any style outside 0..13. The
    // hatches 2 to 7 paint their gaps opaque in the fill colour, 8 to 13
    // leave them transparent.
    void Apply(CDC* pDC);
    // Gives the DC back its pen, brush, background mode and colour, and
    // deletes what Apply made.
    void Restore(CDC* pDC);
    // The HS_ hatch of the fill style; -1 for a style without a hatch.
    int GetHatchIndex() const;
    // Takes every setting of the other record; nothing applied is kept.
    void Assign(const CGenreStyle& other);

    COLORREF m_crPen = 0;
    int m_nPenWidth = 1;
    COLORREF m_crFill = RGB(255, 255, 255);
    int m_nFillStyle = fsNull;
    COLORREF m_crHatch = 0;
    BOOL m_bVertexMarks = FALSE;
    COLORREF m_crVertexMark = 0;
    int m_nVertexMarkSize = 3;  // pixels
    int m_nPenStyle = PS_SOLID;

private:
    void ForgetApplied();

    std::unique_ptr<CPen> m_pPen;
    std::unique_ptr<CBrush> m_pBrush;
    CPen* m_pOldPen = nullptr;
    CBrush* m_pOldBrush = nullptr;
    int m_nOldBkMode = 0;
    COLORREF m_crOldBk = 0;
    bool m_bBkModeChanged = false;
    bool m_bBkColorChanged = false;
};

} // namespace control98
