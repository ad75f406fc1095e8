#pragma once
// The host of the tests that only vstrnct2.ocx answers to
// (controlcore/module/controlhost.h).

#include "controlcore/module/controlhost.h"

#include "resources/vstrnct2ocx/controlguids.h"

class Vstrnct2HostTest : public ControlHostTest {
protected:
    explicit Vstrnct2HostTest(const char* copyKind = nullptr) : ControlHostTest(kVstrnct2, copyKind) {}
};
