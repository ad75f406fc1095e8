#pragma once
// CWizTitlePlacePage: a wizard page on which the user types a title and
// clicks one of the round targets of a small picture of the figure to say
// where the title stands (the circle and rectangle title pages). The page
// keeps the targets, the hovered and the chosen one, draws the picture and
// makes, moves or deletes the title mark; the pages say where their
// targets lie, what they mean on the map and how the figure is drawn.
// Owned by the wizard; user-interface thread only.

#include "wizpage.h"

#include "platform/core/rect.h"

#include <vector>

class CDC;

class CWizTitlePlacePage : public CWizPage {
public:
    // Pixels either side of a target's point within which it is hit.
    static constexpr int kTargetHalfSide = 6;

    CWizTitlePlacePage(const CDlgTemplate& dlgTemplate, const CWizButtons& buttons, CMPSWizard* pWizard,
                       UINT nTitleID, UINT nPictureID);

    // Title empty, no target hovered or chosen.
    void Reset() override;
    BOOL OnInitDialog() override;
    // The target (1 and up) under a point of the page, 0 for none.
    int TargetAt(CPoint point) const;
    int GetHovered() const { return m_nHovered; }
    int GetChosen() const { return m_nChosen; }

protected:
    bool PaintsItself() const override { return true; }
    void OnPaint() override;
    // The title edit's changes (the edit of each page's own identifier).
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    // The title mark deleted and the page reset before the wizard goes
    // back.
    void OnBack() override;

    // The targets' points on an 80 x 80 square centred in the picture.
    virtual std::vector<CPoint> LayoutTargets(const CRect& square) const = 0;
    virtual void DrawFigure(CDC* pDC, const CRect& picture, const CRect& square) = 0;
    // Where target n (1 and up) puts the title on the map; FALSE when the
    // figure cannot tell.
    virtual BOOL TargetPosition(int nTarget, CLatLong& position) = 0;
    // How a chosen target is marked beyond its fill.
    virtual void DrawChosen(CDC*, CPoint) {}

    CRect m_picture;
    CRect m_square;

private:
    void OnTitleChange();
    // The title mark at the chosen target, with the text of the edit.
    void PlaceMark();
    void UpdateNext();
    void InvalidateTarget(int nTarget);

    UINT m_nTitleID;
    UINT m_nPictureID;
    std::vector<CPoint> m_targets;
    int m_nHovered = 0;
    int m_nChosen = 0;
};
