#pragma once
// The module probe: a class built into vstrnct2.ocx only when the tests are
// built, so that a test host reaches the module object through the module's
// own DllGetClassObject, without linking the module's code. It is never
// registered: the host asks the loaded module for it directly. It also
// stands for an engine that holds an area (HoldArea).

#include "platform/com/guid.h"

inline constexpr CLSID CLSID_KivModuleProbe2{0xE2CC91A8, 0xE073, 0x4EF0, {0xAA, 0x17, 0x53, 0x59, 0x94, 0xFE, 0x31, 0x75}};
inline constexpr IID IID_DKivModuleProbe2{0xE766B0A5, 0x638F, 0x41C0, {0xB6, 0x72, 0x7F, 0x69, 0x2C, 0x2A, 0xD9, 0x9B}};

// The probe's methods; an area is given by its code (BSTR).
enum : DISPID {
    dispidInitSharedData = 1,    // BOOL
    dispidOpenBook = 2,          // long: 0 for no book, else the number of the book object (1 for the
                                 // first this probe saw, 2 for another ...)
    dispidReleaseBook = 3,       // BOOL
    dispidBookOpenings = 4,      // long: the area's count of opens; -1 for an unknown area or no shelf
    dispidBookLoaded = 5,        // BOOL: the area's book is in memory
    dispidSetEdition = 6,        // void (BSTR name)
    dispidReloadSharedData = 7,  // void
    dispidInstalledAreas = 8,    // BSTR: the installed areas' codes, each followed by ' '
    dispidHoldArea = 9,          // BOOL: the probe holds the area's book as an engine does
    dispidHeldTitle = 10,        // BSTR: the held book's title, read from the book; "" for none
};
