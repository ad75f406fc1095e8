#pragma once
// The module probe: a class built into each map-control module only when
// the tests are built, so that a test host reaches the module object
// through the module's own DllGetClassObject, without linking the module's
// code. It is never registered: the host asks the loaded module for it
// directly (LoadModuleProbe), so that both modules may build it under one
// class identifier. A method one edition's module object has not got is
// missing from that module's probe.

#include "platform/com/guid.h"

inline constexpr CLSID CLSID_KivModuleProbe{0x5F9FD3EF, 0xC48D, 0x4C31, {0x87, 0xE1, 0x74, 0x1B, 0xF2, 0x36, 0x15, 0xC4}};
inline constexpr IID IID_DKivModuleProbe{0x732D27DB, 0x8977, 0x4F6F, {0x99, 0x6A, 0x28, 0x75, 0xBE, 0xD1, 0x19, 0xE2}};

// The probe's methods; an area is given by its code (BSTR), a window by its handle (long).
enum : DISPID {
    // Both modules.
    dispidInitSharedData = 1,    // BOOL: FALSE once built
    dispidOpenBook = 2,          // long: 0 for no book, else the number of the book object (1 for the
                                 // first this probe saw, 2 for another ...)
    dispidReleaseBook = 3,       // BOOL
    dispidBookOpenings = 4,      // long: the area's count of openings; -1 for an unknown area or no shelf
    dispidBookLoaded = 5,        // BOOL: the area's book is in memory
    // vstrnct2.ocx: the editions, and an engine's hold on an area.
    dispidSetEdition = 6,        // void (BSTR name)
    dispidReloadSharedData = 7,  // void
    dispidInstalledAreas = 8,    // BSTR: the installed areas' codes, each followed by ' '
    dispidHoldArea = 9,          // BOOL: the probe holds the area's book as an engine does
    dispidHeldTitle = 10,        // BSTR: the held book's title, read from the book; "" for none
    // vstrn98.ocx: the list of live controls.
    dispidAddControlWindow = 11,     // void
    dispidRemoveControlWindow = 12,  // void
    dispidBroadcastRedraw = 13,      // void
};
