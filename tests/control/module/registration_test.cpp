// vstrnct2.ocx registered into a registry of the test's own by the
// registration tool (tools/regsvr) beside vstrn98.ocx, whose ProgIDs of
// the ZazOdoraz control it shares (every entry, and a registry that cannot
// be written: controlcore/module/registration_test.cpp).

#include "vstrnct2module.h"

#include "controlcore/module/regsvr.h"

#include "resources/vstrn98ocx/controlguids.h"
#include "resources/vstrnct2ocx/controlguids.h"
#include "support/controlmodule.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::com::GuidToString;


int Register(const std::string& module) { return Regsvr("\"" + module + "\""); }
int Unregister(const std::string& module) { return Regsvr("-u \"" + module + "\""); }

class Vstrnct2RegistrationTest : public ::testing::Test {
protected:
    ScopedRegistryFolder m_registry;
};

// Both modules register the ZazOdoraz control's ProgIDs for their own
// class: the later registration names its class, and taking a module out
// removes them only while they name its class.
TEST_F(Vstrnct2RegistrationTest, SharedProgIDsFollowTheLaterRegistration)
{
    const std::string ct2 = GuidToString(CLSID_ZazOdoraz2Ctrl);
    const std::string v98 = GuidToString(CLSID_ZazOdorazCtrl);
    const struct {
        const std::string& first;
        const std::string& second;
        const std::string& removed;
        std::string named;  // by the ProgIDs afterwards
    } kCases[] = {
        {kVstrn98Module, kVstrnct2Module, kVstrn98Module, ct2},
        {kVstrn98Module, kVstrnct2Module, kVstrnct2Module, "<no key>"},
        {kVstrnct2Module, kVstrn98Module, kVstrnct2Module, v98},
        {kVstrnct2Module, kVstrn98Module, kVstrn98Module, "<no key>"},
    };
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.first + " then " + test.second + ", " + test.removed + " removed");
        ScopedRegistryFolder registry;
        ASSERT_EQ(Register(test.first), 0);
        ASSERT_EQ(Register(test.second), 0);
        const std::string& later = test.second == kVstrn98Module ? v98 : ct2;
        for (const char* progID : {"ZAZODORAZ.ZazOdorazCtrl.1", "ZAZODORAZ.ZazOdorazCtrl"})
            EXPECT_EQ(ClassesValue(std::string(progID) + "\\CLSID"), later) << progID;

        ASSERT_EQ(Unregister(test.removed), 0);
        for (const char* progID : {"ZAZODORAZ.ZazOdorazCtrl.1", "ZAZODORAZ.ZazOdorazCtrl"})
            EXPECT_EQ(ClassesValue(std::string(progID) + "\\CLSID"), test.named) << progID;
        // The other module's classes stay whole.
        const bool ct2Stays = test.removed != kVstrnct2Module;
        EXPECT_EQ(ClassesKeyExists(ClassKey(CLSID_ZazOdoraz2Ctrl)), ct2Stays);
        EXPECT_EQ(ClassesKeyExists(ClassKey(CLSID_VstrnMap2)), ct2Stays);
        EXPECT_EQ(ClassesKeyExists(ClassKey(CLSID_ZazOdorazCtrl)), !ct2Stays);
        EXPECT_EQ(ClassesKeyExists(ClassKey(CLSID_VstrnMap)), !ct2Stays);
        EXPECT_EQ(ClassesValue("VstrnMap2.1\\CLSID"), ct2Stays ? GuidToString(CLSID_VstrnMap2) : "<no key>");
    }
}

} // namespace
