#pragma once
// The map control's "General" property page ("VSTRNMAP.VstrnMapPropPage.1"):
// the style of the control's window, its scrolling, whether it is enabled,
// the area and the layer scale, each control bound to the property of its
// name. Made by its factory for a host's property frame; user-interface
// thread only.

#include "platform/com/objectfactory.h"
#include "platform/com/olepropertypage.h"

namespace control98 {

class CKivMapPropPage : public COlePropertyPage {
    DECLARE_OLECREATE_EX(CKivMapPropPage)
public:
    CKivMapPropPage();

protected:
    BOOL BuildTemplate(UINT nIDTemplate, QWidget* pDialog) override;
    // An area code of more than 7 characters is refused.
    void DoDataExchange(CDataExchange* pDX) override;

private:
    int m_nBorderStyle = 0;
    BOOL m_bScrollBar = FALSE;
    BOOL m_bMouseScroll = FALSE;
    int m_nAppearance = 0;
    BOOL m_bEnabled = FALSE;
    CString m_strAreaCode;
    LONG m_nLayerScale = 0;
};

} // namespace control98
