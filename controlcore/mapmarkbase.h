#pragma once
// A text label both map controls draw at a position, with an optional icon
// at the same position (IconMark, the edition's icon) and an optional
// displaced label position joined to the point by a leader line: drawn,
// invalidated and hit as its text at the label point first, then its icon.
// A selected or bold label is drawn bold. The edition holds the position
// and the text (its CMapPoint) and says how a position becomes a window
// point (Mapper, its mapper), where its label stands and in which colour
// its text is drawn; it keeps its own names for what lives here.
// Owned by its list; user-interface thread only.

#include "labeldrawing.h"
#include "mapgraphicbase.h"

#include "foundation/latlong.h"

#include "platform/core/cstring.h"

#include <memory>

namespace controlcore {

template <class Graphic, class IconMark, class Mapper>
class CMapMarkOf : public Graphic {
public:
    // Passed on to the icon.
    void SetSelected(BOOL selected) override
    {
        Graphic::SetSelected(selected);
        if (m_pIcon)
            m_pIcon->SetSelected(selected);
    }
    // The leader when displaced, the icon, then the text at the label point.
    void Draw(CDC* pDC, const CKivProjection* projection, const Mapper* mapper) override
    {
        if (!pDC)
            return;
        const POINT label = LabelPointOf(projection, mapper);
        if (m_bDisplaced && ShowsText())
            DrawLeader(pDC, this->GetWindowPoint(projection, mapper), label);
        if (m_pIcon)
            m_pIcon->Draw(pDC, projection, mapper);
        this->DrawAt(pDC, label);
    }
    // The text (margins 2) and the leader's rectangle, then the icon's.
    void Invalidate(CWnd* pWnd, const CKivProjection* projection, const Mapper* mapper) override
    {
        if (!pWnd)
            return;
        if (ShowsText()) {
            const POINT label = LabelPointOf(projection, mapper);
            CDC* const pDC = pWnd->GetDC();
            const CRect text = this->BoundsAt(pDC, label, 2, 2);
            pWnd->ReleaseDC(pDC);
            pWnd->InvalidateRect(&text, FALSE);
            if (m_bDisplaced) {
                const CRect leader = LeaderRect(this->GetWindowPoint(projection, mapper), label);
                pWnd->InvalidateRect(&leader, FALSE);
            }
        }
        if (m_pIcon)
            m_pIcon->Invalidate(pWnd, projection, mapper);
    }
    // The text at the label point (with the kind's margins) first, then
    // the icon.
    BOOL HitTestPointDC(POINT point, CDC* pDC, const CKivProjection* projection, const Mapper* mapper) override
    {
        const CSize margin = GetTextMargin();
        if (this->BoundsAt(pDC, LabelPointOf(projection, mapper), margin.cx, margin.cy).PtInRect(point))
            return TRUE;
        return m_pIcon ? m_pIcon->HitTestPointDC(point, pDC, projection, mapper) : FALSE;
    }
    BOOL HitTestRectDC(const RECT* rect, CDC* pDC, const CKivProjection* projection, const Mapper* mapper) override
    {
        if (!rect)
            return FALSE;
        const CSize margin = GetTextMargin();
        CRect common;
        if (common.IntersectRect(this->BoundsAt(pDC, LabelPointOf(projection, mapper), margin.cx, margin.cy), *rect))
            return TRUE;
        return m_pIcon ? m_pIcon->HitTestRectDC(rect, pDC, projection, mapper) : FALSE;
    }
    void GetRegion(CDC* pDC, POINT anchor, CRgn* region) override
    {
        const CRect bounds = this->BoundsAt(pDC, anchor, 0, 0);
        if (region && !bounds.IsRectEmpty())
            region->CreateRectRgnIndirect(&bounds);
    }
    // The text centred in its rectangle, with the kind's margins.
    void DrawAt(CDC* pDC, POINT anchor) override
    {
        if (!pDC || !ShowsText())
            return;
        const CSize margin = GetTextMargin();
        DrawLabelText(pDC, MarkText(), this->BoundsAt(pDC, anchor, margin.cx, margin.cy),
                      m_bBold || this->IsSelected(), GetDrawnTextColor());
    }

    BOOL IsBold() const { return m_bBold; }
    void SetBold(BOOL bold) { m_bBold = bold; }
    BOOL IsHidden() const { return m_bHidden; }

protected:
    // The label position starts as given (the edition's form of the mark's
    // position).
    CMapMarkOf(std::unique_ptr<IconMark> icon, const CLatLong& labelPosition)
        : m_pIcon(std::move(icon)), m_labelPosition(labelPosition)
    {
    }

    // The text the label shows.
    virtual const CString& MarkText() const = 0;
    // A position in window pixels through the edition's mapper.
    virtual POINT PositionToWindow(const CLatLong& position, const CKivProjection* projection,
                                   const Mapper* mapper) const = 0;
    // Where the text stands, as the kind (and the edition's names) say.
    virtual POINT LabelPointOf(const CKivProjection* projection, const Mapper* mapper) const = 0;
    // The margins of the text rectangle for hit tests and drawing.
    virtual CSize GetTextMargin() const { return CSize(0, 0); }
    virtual COLORREF GetDrawnTextColor() const = 0;

    // Where a label's text stands: the displaced label position, or the
    // window point (beside the icon when there is one).
    POINT PlainLabelPoint(const CKivProjection* projection, const Mapper* mapper) const
    {
        if (m_bDisplaced)
            return PositionToWindow(m_labelPosition, projection, mapper);
        const POINT point = this->GetWindowPoint(projection, mapper);
        return m_pIcon ? IconAnchor(point) : point;
    }
    // The anchor moved sideways by the icon's half width (16 without one).
    POINT IconAnchor(POINT anchor) const
    {
        return BesideIcon(anchor, m_pIcon ? m_pIcon->GetHalfWidth() : kDefaultIconHalfWidth, m_nAlignment == 0);
    }
    // The text's rectangle beside the anchor (left of it for alignment 0,
    // right of it otherwise), its height centred on the anchor; empty for a
    // hidden or empty text, or without a context.
    CRect TextBounds(CDC* pDC, POINT anchor, int marginX, int marginY) const
    {
        if (!ShowsText() || !pDC)
            return CRect(0, 0, 0, 0);
        return LabelBox(pDC, MarkText(), m_bBold || this->IsSelected(), anchor, marginX, marginY, m_nAlignment == 0);
    }
    // Whether the text shows at all: not hidden and not empty.
    bool ShowsText() const { return !m_bHidden && !MarkText().IsEmpty(); }
    bool IsDisplaced() const { return m_bDisplaced != FALSE; }

    std::unique_ptr<IconMark> m_pIcon;
    UINT m_nAlignment = 1;  // 0 puts the text left of its anchor, 1 right of it
    BOOL m_bDisplaced = FALSE;
    BOOL m_bBold = FALSE;
    BOOL m_bHidden = FALSE;
    CLatLong m_labelPosition;

private:
    static constexpr int kDefaultIconHalfWidth = 16;
};

} // namespace controlcore
