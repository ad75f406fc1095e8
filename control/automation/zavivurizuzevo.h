#pragma once
// The module's second control, "ZAZODORAZ.ZazOdorazCtrl.1": a white face
// with an ellipse, the about box (version 0.71) as its one method, only
// the framework's stock state to persist (version 1.1), and one property
// page (foundation/zazodoraz.h). Nothing of the system uses it.
// Reference counted; user-interface thread only.

#include "foundation/zazodoraz.h"

#include "platform/com/objectfactory.h"

namespace vstrnct2 {

class ZAviVurizuZevo : public ZAviVurizuZevoBase {
    DECLARE_OLECREATE_EX(ZAviVurizuZevo)
    DECLARE_DISPATCH_MAP()
    DECLARE_EVENT_MAP()
public:
    ZAviVurizuZevo();
};

} // namespace vstrnct2
