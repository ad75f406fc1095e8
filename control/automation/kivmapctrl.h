#pragma once
// The second-edition map control, "VstrnMap2.1", that hosts create by class.
// Registered now with its final entries; it answers no property, method
// or event yet. Reference counted; user-interface thread only.

#include "platform/com/objectfactory.h"
#include "platform/com/olecontrol.h"

namespace vstrnct2 {

class CKivMapCtrl : public COleControl {
    DECLARE_OLECREATE_EX(CKivMapCtrl)
    DECLARE_DISPATCH_MAP()
    DECLARE_EVENT_MAP()
public:
    CKivMapCtrl() = default;
};

} // namespace vstrnct2
