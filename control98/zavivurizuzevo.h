#pragma once
// The module's second control, "ZAZODORAZ.ZazOdorazCtrl.1": a white face
// with an ellipse, the about box as its one method, only the framework's
// stock state to persist (version 1.0), and one property page
// (foundation/zazodoraz.h). Nothing of the system uses it; it is
// registered and made like the map control.
// Reference counted; user-interface thread only.

#include "foundation/zazodoraz.h"

#include "platform/com/objectfactory.h"

namespace control98 {

class ZAviVurizuZevo : public ZAviVurizuZevoBase {
    DECLARE_OLECREATE_EX(ZAviVurizuZevo)
    DECLARE_DISPATCH_MAP()
    DECLARE_EVENT_MAP()
public:
    ZAviVurizuZevo();
};

} // namespace control98
