// vstrn98.ocx's ProgIDs in a registry of the test's own, taken over by a
// later registration of another module (every entry, and a registry that
// cannot be written: controlcore/module/registration_test.cpp).

#include "vstrn98module.h"

#include "platform/com/guid.h"
#include "platform/registry/registry.h"
#include "resources/vstrn98ocx/controlguids.h"
#include "support/controlmodule.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::com::GuidToString;

constexpr CLSID kOtherModulesClass{0x0BADC0DE, 0x98, 0x98, {0, 0, 0, 0, 0, 0, 0, 1}};

const std::string kMapClass = ClassKey(CLSID_VstrnMap);

class Vstrn98RegistrationTest : public ::testing::Test {
protected:
    ~Vstrn98RegistrationTest() override { EXPECT_FALSE(IsLoaded(kVstrn98Module)); }

    ScopedRegistryFolder m_registry;
};

// Another module may register the same ProgIDs later and take them over;
// taking this module out then leaves them to the other.
TEST_F(Vstrn98RegistrationTest, ProgIDsTakenOverByALaterRegistrationStayWithIt)
{
    const std::string other = GuidToString(kOtherModulesClass);
    const std::string ours = GuidToString(CLSID_VstrnMap);
    ASSERT_EQ(CallEntry(kVstrn98Module, "DllRegisterServer"), S_OK);
    for (const char* progID : {"VSTRNMAP.VstrnMap.1", "VSTRNMAP.VstrnMap"})
        WriteClassesValue(std::string(progID) + "\\CLSID", other);

    ASSERT_EQ(CallEntry(kVstrn98Module, "DllUnregisterServer"), S_OK);
    EXPECT_FALSE(ClassesKeyExists(kMapClass));
    for (const char* progID : {"VSTRNMAP.VstrnMap.1", "VSTRNMAP.VstrnMap"})
        EXPECT_EQ(ClassesValue(std::string(progID) + "\\CLSID"), other) << progID;

    // Registered later again, the module has them back.
    ASSERT_EQ(CallEntry(kVstrn98Module, "DllRegisterServer"), S_OK);
    for (const char* progID : {"VSTRNMAP.VstrnMap.1", "VSTRNMAP.VstrnMap"})
        EXPECT_EQ(ClassesValue(std::string(progID) + "\\CLSID"), ours) << progID;
    ASSERT_EQ(CallEntry(kVstrn98Module, "DllUnregisterServer"), S_OK);
    EXPECT_FALSE(ClassesKeyExists("VSTRNMAP.VstrnMap.1"));
}

} // namespace
