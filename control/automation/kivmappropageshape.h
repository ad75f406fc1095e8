#pragma once
// The map control's shape property page, "VSTRNMAP.VstrnMapPropPageShape".
// Registered now with its final entries; it shows no control yet. Made by
// its factory for a host's property frame; user-interface thread only.

#include "platform/com/objectfactory.h"
#include "platform/com/olepropertypage.h"

namespace vstrnct2 {

class CKivMapPropPageShape : public COlePropertyPage {
    DECLARE_OLECREATE_EX(CKivMapPropPageShape)
public:
    CKivMapPropPageShape();
};

} // namespace vstrnct2
