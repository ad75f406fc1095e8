#pragma once
// The map control as hosts create it by class identifier: for now only its
// class, registration and place among the module's live controls, with the
// stock Enabled and hWnd properties; its map, properties, methods and
// events come with the engine. A control builds the module's shared data
// when it is made, and is in the module's list of live controls from its
// construction to its destruction, so that the redraw broadcast reaches its
// window. Apartment-threaded: user-interface thread only.

#include "platform/com/objectfactory.h"
#include "platform/com/olecontrol.h"

namespace control98 {

class CKivMapCtrl : public COleControl {
    DECLARE_OLECREATE_EX(CKivMapCtrl)
    DECLARE_DISPATCH_MAP()
public:
    CKivMapCtrl();

protected:
    ~CKivMapCtrl() override;
};

} // namespace control98
