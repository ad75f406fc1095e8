#pragma once
// The map control's general property page, "VstrnMap2PropPage.1".
// Registered now with its final entries; it shows no control yet. Made by
// its factory for a host's property frame; user-interface thread only.

#include "platform/com/objectfactory.h"
#include "platform/com/olepropertypage.h"

namespace vstrnct2 {

class CKivMapPropPage : public COlePropertyPage {
    DECLARE_OLECREATE_EX(CKivMapPropPage)
public:
    CKivMapPropPage();
};

} // namespace vstrnct2
