#pragma once
// The ZazOdoraz control's property page ("ZAZODORAZ.ZazOdorazPropPage.1"),
// which binds no property. Made by its factory for a host's property
// frame; user-interface thread only.

#include "platform/com/objectfactory.h"
#include "platform/com/olepropertypage.h"

namespace control98 {

class ROdeZuzaruZuzaRive : public COlePropertyPage {
    DECLARE_OLECREATE_EX(ROdeZuzaruZuzaRive)
public:
    ROdeZuzaruZuzaRive();

protected:
    BOOL BuildTemplate(UINT nIDTemplate, QWidget* pDialog) override;
};

} // namespace control98
