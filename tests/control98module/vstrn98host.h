#pragma once
// The host of the tests that only vstrn98.ocx answers to
// (controlcore/module/controlhost.h).

#include "controlcore/module/controlhost.h"

#include "resources/vstrn98ocx/controlguids.h"

class Vstrn98HostTest : public ControlHostTest {
protected:
    explicit Vstrn98HostTest(const char* copyKind = nullptr) : ControlHostTest(kVstrn98, copyKind) {}
};
