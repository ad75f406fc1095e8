#pragma once
// The host of the tests that only vstrnct2.ocx answers to
// (controlcore/module/controlhost.h).

#include "controlcore/module/controlhost.h"

#include "platform/registry/registry.h"
#include "resources/vstrnct2ocx/controlguids.h"

#include <gtest/gtest.h>

class Vstrnct2HostTest : public ControlHostTest {
protected:
    explicit Vstrnct2HostTest(const char* copyKind = nullptr) : ControlHostTest(kVstrnct2, copyKind) {}

    // Both installations the editions read, naming the sample's environment
    // file, or gone from the registry, so that the next reload of the shared
    // data finds no shelf.
    static void SetInstallations(bool there)
    {
        for (const char* key : {"SOFTWARE\\KORU\\KIV20", "SOFTWARE\\KORU\\KIV30"}) {
            HKEY opened = nullptr;
            ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, key, 0, KEY_ALL_ACCESS, &opened), ERROR_SUCCESS) << key;
            static const char kIni[] = "K:\\SAMPLE\\Kiv.ini";
            if (there)
                RegSetValueEx(opened, "inifile", 0, REG_SZ, reinterpret_cast<const BYTE*>(kIni), sizeof kIni);
            else
                RegDeleteValue(opened, "inifile");
            RegCloseKey(opened);
        }
    }
};
