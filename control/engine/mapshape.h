#pragma once
// A framed label: a background box with a shadow, a plain background or an
// underline, and a red pointer triangle from the point to the box while the
// label stands beside its point without an icon. Labels of AddText, of
// search results and of scripts.
// Owned by its list; user-interface thread only.

#include "mapmark.h"

namespace vstrnct2 {

class CMapShape : public CMapMark {
public:
    CMapShape(const CLatLong& position, const CString& text, BOOL pointer, const CIconRecord* icon);

    // Leader or pointer, the icon, the frame, then the text.
    void Draw(CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper) override;
    // The box (margins 8 and 5) with the pointer and the shadow, grown by a
    // pixel, and the leader's rectangle, then the icon's.
    void Invalidate(CWnd* pWnd, const CKivProjection* projection, const CMapCoord* mapper) override;
    // Moved 12 pixels off the point for the pointer.
    POINT GetLabelPoint(const CKivProjection* projection, const CMapCoord* mapper) const override;

    // 0 background only, 1 frame with shadow, 2 underline.
    int GetFrameKind() const { return m_nFrameKind; }
    void SetFrameKind(int kind) { m_nFrameKind = kind; }
    BOOL IsFilled() const { return m_bFilled; }
    void SetFilled(BOOL filled) { m_bFilled = filled; }
    COLORREF GetFrameColor() const { return m_crFrame; }
    void SetFrameColor(COLORREF color) { m_crFrame = color; }
    COLORREF GetPointerColor() const { return m_crPointer; }
    void SetPointerColor(COLORREF color) { m_crPointer = color; }

protected:
    CSize GetTextMargin() const override { return CSize(5, 3); }
    COLORREF GetDrawnTextColor() const override;

private:
    bool DrawsPointer() const;
    CPoint ShadowOffset() const;
    void DrawFrame(CDC* pDC, POINT label);

    int m_nFrameKind = 1;
    BOOL m_bFilled = TRUE;
    COLORREF m_crFrame = RGB(0, 0, 255);
    COLORREF m_crPointer = RGB(255, 0, 0);
    BOOL m_bPointer;
};

} // namespace vstrnct2
