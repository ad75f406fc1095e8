#pragma once
// COwnerDrawCombo: the combo box of the bars that draws its items itself
// in "ＭＳ ゴシック" of 10 points: kind -1 draws nothing, kind 1 is the genre
// list, whose first item ("all genres") is drawn without a background.
// A member of the bar that shows it; user-interface thread only.

#include "platform/gdi/font.h"
#include "platform/win/combobox.h"
#include "platform/win/drawitem.h"

#include <memory>

class COwnerDrawCombo : public CComboBox {
public:
    enum : int { kNothingDrawn = -1, kGenreList = 1 };

    COwnerDrawCombo();
    ~COwnerDrawCombo() override;

    // The value shown; the box is drawn again.
    void SetCurItem(int n);
    int GetCurItem() const { return m_nCurItem; }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The height of an item: the text height of the font, made the first
    // time.
    int MeasureItem();
    // One item on the context of lpDIS.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDIS);

    int m_nKind = 0;

protected:
    QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* pParent) override;

private:
    std::unique_ptr<CFont> m_pFont;
    int m_nCurItem = 0;
};
