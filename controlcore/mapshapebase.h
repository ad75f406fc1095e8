#pragma once
// A label both map controls draw in a box: plain, framed with a shadow, or
// underlined, and, while it has neither a displaced label nor an icon and
// was made with a pointer, with a triangle pointing from its position to
// the text, which then stands 12 pixels further out. Mark is the edition's
// label class, Mapper its mapper; the edition moves its label point by
// PointerLabelPoint under its own name and keeps its own names for the box.
// Owned by its list; user-interface thread only.

#include "labeldrawing.h"

#include "platform/gdi/dc.h"

#include <utility>

namespace controlcore {

template <class Mark, class Mapper>
class CMapShapeOf : public Mark {
public:
    // The leader or the pointer, the icon, the box, then the text.
    void Draw(CDC* pDC, const CKivProjection* projection, const Mapper* mapper) override
    {
        if (!pDC)
            return;
        const POINT point = this->GetWindowPoint(projection, mapper);
        const POINT label = this->LabelPointOf(projection, mapper);
        if (this->ShowsText()) {
            if (this->IsDisplaced())
                DrawLeader(pDC, point, label);
            else if (DrawsPointer())
                DrawPointer(pDC, point, this->m_nAlignment == 0, m_crPointer);
        }
        if (this->m_pIcon)
            this->m_pIcon->Draw(pDC, projection, mapper);
        DrawBox(pDC, label);
        const int oldMode = pDC->SetBkMode(TRANSPARENT);
        this->DrawAt(pDC, label);
        pDC->SetBkMode(oldMode);
    }
    // The box (margins 8 and 5) with the pointer and the shadow, grown by a
    // pixel, and the leader's rectangle, then the icon's.
    void Invalidate(CWnd* pWnd, const CKivProjection* projection, const Mapper* mapper) override
    {
        if (!pWnd)
            return;
        if (this->ShowsText()) {
            const POINT point = this->GetWindowPoint(projection, mapper);
            const POINT label = this->LabelPointOf(projection, mapper);
            CDC* const pDC = pWnd->GetDC();
            const CRect text = this->BoundsAt(pDC, label, 8, 5);
            pWnd->ReleaseDC(pDC);
            const CRect area =
                BoxedLabelArea(text, !this->IsDisplaced() && m_nPointer != 0, point, label, ShadowOffset());
            pWnd->InvalidateRect(&area, FALSE);
            if (this->IsDisplaced()) {
                const CRect leader = LeaderRect(point, label);
                pWnd->InvalidateRect(&leader, FALSE);
            }
        }
        if (this->m_pIcon)
            this->m_pIcon->Invalidate(pWnd, projection, mapper);
    }

    COLORREF GetFrameColor() const { return m_crFrame; }
    void SetFrameColor(COLORREF color) { m_crFrame = color; }
    COLORREF GetPointerColor() const { return m_crPointer; }
    void SetPointerColor(COLORREF color) { m_crPointer = color; }

protected:
    // pointer: non-zero draws the pointer triangle; the rest makes the mark.
    template <class... MarkArgs>
    explicit CMapShapeOf(int pointer, MarkArgs&&... mark) : Mark(std::forward<MarkArgs>(mark)...), m_nPointer(pointer)
    {
    }

    // The label point moved clear of the pointer, when it has one.
    POINT PointerLabelPoint(POINT label) const
    {
        if (DrawsPointer())
            label.x += this->m_nAlignment == 0 ? -kPointerLength : kPointerLength;
        return label;
    }
    CSize GetTextMargin() const override { return CSize(5, 3); }
    // Light grey on a dark grey box when selected.
    COLORREF GetDrawnTextColor() const override
    {
        return this->IsSelected() ? kSelectedTextColor : this->GetTextColor();
    }

    // 0 plain box, 1 framed box with a shadow, 2 underlined; others no box.
    int m_nBoxStyle = 1;
    BOOL m_bFilled = TRUE;
    int m_nPointer;

private:
    static constexpr int kShadowOffset = 4;
    static constexpr COLORREF kSelectedTextColor = RGB(0xBF, 0xBF, 0xBF);

    bool DrawsPointer() const { return !this->IsDisplaced() && !this->m_pIcon && m_nPointer != 0; }
    CPoint ShadowOffset() const
    {
        return CPoint(this->m_nAlignment == 0 ? -kShadowOffset : kShadowOffset, kShadowOffset);
    }
    void DrawBox(CDC* pDC, POINT label)
    {
        if (!this->ShowsText())
            return;
        DrawLabelBox(pDC, this->BoundsAt(pDC, label, 5, 3), m_nBoxStyle, m_bFilled != FALSE, m_crFrame,
                     this->IsSelected(), ShadowOffset());
    }

    COLORREF m_crFrame = RGB(0, 0, 255);
    COLORREF m_crPointer = RGB(255, 0, 0);
};

} // namespace controlcore
