#pragma once
// The map control's "Shape" property page
// ("VSTRNMAP.VstrnMapPropPageShape"): whether texts, polylines and polygons
// show, and the line width and fill style of new figures
// (controlcore/kivmappropages.h). Made by its factory for a host's property
// frame; user-interface thread only.

#include "controlcore/kivmappropages.h"

#include "platform/com/objectfactory.h"

namespace control98 {

class CKivMapPropPageShape : public CKivMapShapePage {
    DECLARE_OLECREATE_EX(CKivMapPropPageShape)
public:
    CKivMapPropPageShape();

protected:
    void AddVisibilityRows(QFormLayout* rows) override;
    void ExchangeVisibility(CDataExchange* pDX) override;

private:
    BOOL m_bVisibleText = FALSE;
    BOOL m_bVisiblePolyline = FALSE;
    BOOL m_bVisiblePolygon = FALSE;
};

} // namespace control98
