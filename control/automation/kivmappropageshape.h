#pragma once
// The map control's shape property page, "VSTRNMAP.VstrnMapPropPageShape"
// (dialog 105, "図形"): how texts show, whether figures show, and the line
// width and fill style of new figures (controlcore/kivmappropages.h).
// VisibleText (0 none, 1 texts, 2 icons only) is a three-state box, so
// that an Apply keeps the value 2. Made by its factory for a host's
// property frame; user-interface thread only.

#include "controlcore/kivmappropages.h"

#include "platform/com/objectfactory.h"

namespace vstrnct2 {

class CKivMapPropPageShape : public CKivMapShapePage {
    DECLARE_OLECREATE_EX(CKivMapPropPageShape)
public:
    CKivMapPropPageShape();

protected:
    void AddVisibilityRows(QFormLayout* rows) override;
    void ExchangeVisibility(CDataExchange* pDX) override;

private:
    int m_nVisibleText = 0;
    BOOL m_bVisibleFigure = FALSE;
};

} // namespace vstrnct2
