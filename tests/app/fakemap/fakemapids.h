#pragma once
// The members of the fake map control that only tests call, known to the
// fake module and to the tests (fakemap.h).

#include "platform/com/comtypes.h"

enum : DISPID {
    dispidFakeScript = 1000,  // put: script lines (CP932)
    dispidFakeCalls = 1001,   // get: the calls so far, a line each
    dispidFakeReset = 1002,   // call: forgets the calls and the script
};
