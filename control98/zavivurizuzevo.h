#pragma once
// The module's second control, "ZAZODORAZ.ZazOdorazCtrl.1": a white face
// with an ellipse, the about box as its one method, only the framework's
// stock state to persist, and one property page. Nothing of the system
// uses it; it is registered and made like the map control.
// Reference counted; user-interface thread only.

#include "platform/com/objectfactory.h"
#include "platform/com/olecontrol.h"

namespace control98 {

class ZAviVurizuZevo : public COleControl {
    DECLARE_OLECREATE_EX(ZAviVurizuZevo)
    DECLARE_DISPATCH_MAP()
    DECLARE_EVENT_MAP()
public:
    ZAviVurizuZevo() = default;

protected:
    // Version 1.0.
    void DoPropExchange(CPropExchange* pPX) override;
    void OnDraw(CDC* pDC, const CRect& rcBounds, const CRect& rcInvalid) override;
    // Its one page.
    std::span<const CLSID> GetPropPageIDs() const override;

private:
    void AboutBox();
};

} // namespace control98
