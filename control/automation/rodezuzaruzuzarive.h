#pragma once
// The ZazOdoraz control's property page, "ZAZODORAZ.ZazOdorazPropPage.1".
// Registered now with its final entries; it shows no control yet. Made by
// its factory for a host's property frame; user-interface thread only.

#include "platform/com/objectfactory.h"
#include "platform/com/olepropertypage.h"

namespace vstrnct2 {

class ROdeZuzaruZuzaRive : public COlePropertyPage {
    DECLARE_OLECREATE_EX(ROdeZuzaruZuzaRive)
public:
    ROdeZuzaruZuzaRive();
};

} // namespace vstrnct2
