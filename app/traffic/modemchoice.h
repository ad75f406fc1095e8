#pragma once
// The modem choice that the modem settings dialog and the traffic
// settings' modem page share: a combo box of the listed line devices and
// the current dialling location beside it.
// User-interface thread only.

class CKivTapiLine;
class CWnd;

// Fills the combo box with the non-empty names of the listed devices, each
// with its index as item data, and selects the device of the index; a
// device no longer listed gives way to the first. The index selected (the
// one given when none is listed).
int FillModemChoice(CWnd* pCombo, const CKivTapiLine& line, int nDeviceIndex);
// The index of the entry chosen, or the one given when none is.
int ChosenModem(CWnd* pCombo, int nDeviceIndex);
// The current location's name into the edit (empty when unknown).
void ShowDialingLocation(CWnd* pEdit, CKivTapiLine& line);
