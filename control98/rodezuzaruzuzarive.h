#pragma once
// The ZazOdoraz control's property page ("ZAZODORAZ.ZazOdorazPropPage.1",
// dialog 101, "General"), which binds no property (foundation/zazodoraz.h).
// Made by its factory for a host's property frame; user-interface thread
// only.

#include "foundation/zazodoraz.h"

#include "platform/com/objectfactory.h"

namespace control98 {

class ROdeZuzaruZuzaRive : public ROdeZuzaruZuzaRiveBase {
    DECLARE_OLECREATE_EX(ROdeZuzaruZuzaRive)
public:
    ROdeZuzaruZuzaRive();
};

} // namespace control98
