#pragma once
// The map control's general property page, "VstrnMap2PropPage.1" (dialog
// 100, "一般"): the style of the control's window, its scrolling, whether
// it is enabled, the area, the layer scale and the detailed-area marks
// (controlcore/kivmappropages.h). Made by its factory for a host's property
// frame; user-interface thread only.

#include "controlcore/kivmappropages.h"

#include "platform/com/objectfactory.h"

namespace vstrnct2 {

class CKivMapPropPage : public CKivMapGeneralPage {
    DECLARE_OLECREATE_EX(CKivMapPropPage)
public:
    CKivMapPropPage();
};

} // namespace vstrnct2
