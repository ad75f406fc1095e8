#pragma once
// The map control's "General" property page ("VSTRNMAP.VstrnMapPropPage.1"):
// the style of the control's window, its scrolling, whether it is enabled,
// the area and the layer scale (controlcore/kivmappropages.h). Made by its
// factory for a host's property frame; user-interface thread only.

#include "controlcore/kivmappropages.h"

#include "platform/com/objectfactory.h"

namespace control98 {

class CKivMapPropPage : public CKivMapGeneralPage {
    DECLARE_OLECREATE_EX(CKivMapPropPage)
public:
    CKivMapPropPage();
};

} // namespace control98
