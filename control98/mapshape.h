#pragma once
// A text mark drawn in a box: plain, framed with a shadow, or underlined,
// and, when it has neither leader nor icon, with a triangle pointing from
// the text to its position.
// Owned by the text list or by the engine; user-interface thread only.

#include "mapmark.h"

namespace control98 {

class CMapShape : public CMapMark {
public:
    // pointer: non-zero draws the pointer triangle (without leader or icon).
    CMapShape(const CLatLong& position, const CString& title, int pointer, const HICON* icon,
              const SIZE* iconSize);

    // The leader or the pointer, the icon, the box, then the text.
    void Draw(CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper) override;
    // The box with its shadow and pointer, the leader, then the icon.
    void Invalidate(CWnd* pWnd, const CKivProjection* projection, const CMapCoord* mapper) override;
    // Moved a further 12 pixels out, clear of the pointer, when it has one.
    void GetLabelPoint(POINT* out, const CKivProjection* projection, const CMapCoord* mapper) const override;

    // 0 plain box, 1 framed box with a shadow, 2 underlined; others no box.
    int GetBoxStyle() const { return m_nBoxStyle; }
    void SetBoxStyle(int style) { m_nBoxStyle = style; }
    BOOL GetBoxFill() const { return m_bFill; }
    void SetBoxFill(BOOL fill) { m_bFill = fill; }
    COLORREF GetFrameColor() const { return m_crFrame; }
    void SetFrameColor(COLORREF color) { m_crFrame = color; }
    COLORREF GetPointerColor() const { return m_crPointer; }
    void SetPointerColor(COLORREF color) { m_crPointer = color; }
    int GetPointer() const { return m_nPointer; }

protected:
    CSize GetTextMargin() const override { return CSize(5, 3); }
    // Light grey on a dark grey box when selected.
    COLORREF GetDrawnTextColor() const override;

private:
    bool DrawsPointer() const;
    CPoint ShadowOffset() const;
    void DrawBox(CDC* pDC, POINT label);

    int m_nBoxStyle = 1;
    BOOL m_bFill = TRUE;
    COLORREF m_crFrame = RGB(0, 0, 255);
    COLORREF m_crPointer = RGB(255, 0, 0);
    int m_nPointer;
};

} // namespace control98
