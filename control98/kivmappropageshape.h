#pragma once
// The map control's "Shape" property page
// ("VSTRNMAP.VstrnMapPropPageShape"): which overlays show, and the line
// width and fill style of new figures, each control bound to the property
// of its name. Made by its factory for a host's property frame;
// user-interface thread only.

#include "platform/com/objectfactory.h"
#include "platform/com/olepropertypage.h"

namespace control98 {

class CKivMapPropPageShape : public COlePropertyPage {
    DECLARE_OLECREATE_EX(CKivMapPropPageShape)
public:
    CKivMapPropPageShape();

protected:
    BOOL BuildTemplate(UINT nIDTemplate, QWidget* pDialog) override;
    // A line width outside 1 to 20 is refused.
    void DoDataExchange(CDataExchange* pDX) override;

private:
    BOOL m_bVisibleText = FALSE;
    short m_nLineWidth = 0;
    int m_nFillStyle = -1;
    BOOL m_bVisiblePolyline = FALSE;
    BOOL m_bVisiblePolygon = FALSE;
};

} // namespace control98
