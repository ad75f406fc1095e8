#pragma once
// CColorListBox: a check list box whose lines are tables: a line's text is
// split at each "\n", the first part drawn at the line's left edge and
// each further part at its column position; disabled lines are grey.
// Embedded by the handheld export dialog, which owns it; user-interface
// thread only.

#include "platform/win/drawitem.h"
#include "platform/win/listbox.h"

#include <vector>

class CColorListBox : public CCheckListBox {
public:
    // Part k (k = 1, 2, ...) of a line is drawn nPositions[k - 1] pixels
    // right of the line's left edge; parts without a position are not
    // drawn. Replaces the positions with a copy of the nCount given.
    void SetColumnPositions(int nCount, const int* pPositions);

    // One line, on the context of lpDIS; rcItem begins right of the check
    // box.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDIS);

protected:
    QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* pParent) override;
    void PreSubclassWindow() override;

private:
    void TakeOverView(QWidget* widget);

    std::vector<int> m_positions;
};
