#pragma once
// The module's second control, "ZAZODORAZ.ZazOdorazCtrl.1", a placeholder face.
// Registered now with its final entries; it answers no property, method
// or event yet. Reference counted; user-interface thread only.

#include "platform/com/objectfactory.h"
#include "platform/com/olecontrol.h"

namespace vstrnct2 {

class ZAviVurizuZevo : public COleControl {
    DECLARE_OLECREATE_EX(ZAviVurizuZevo)
    DECLARE_DISPATCH_MAP()
    DECLARE_EVENT_MAP()
public:
    ZAviVurizuZevo() = default;
};

} // namespace vstrnct2
