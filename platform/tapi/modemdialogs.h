#pragma once
// The two small dialogs of the telephony layer, modal over their owner:
// a modem's settings (its serial device, speed and initialisation) and the
// dialling locations (which one is current, and each one's name, country
// code, area code and calling card). Each answers whether the user took
// the values with OK; only then are the given values changed.
// User-interface thread only.

#include "telephonyconfig.h"

class QWidget;

namespace platform::tapi {

bool RunModemSettingsDialog(CModemDevice& device, QWidget* owner);
bool RunDialingLocationsDialog(CDialingLocations& locations, QWidget* owner);

} // namespace platform::tapi
