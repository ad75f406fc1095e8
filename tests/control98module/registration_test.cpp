// vstrn98.ocx registering itself into a registry of the test's own, as a
// registration tool calls it, and taking itself out again.

#include "vstrn98module.h"

#include "platform/com/guid.h"
#include "platform/files/atomicfile.h"
#include "platform/registry/registry.h"
#include "resources/vstrn98ocx/controlguids.h"
#include "support/controlmodule.h"
#include "support/registrationentries.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using platform::com::GuidToString;

constexpr const char* kClassesHive = "HKEY_CLASSES_ROOT.reg";
constexpr CLSID kOtherModulesClass{0x0BADC0DE, 0x98, 0x98, {0, 0, 0, 0, 0, 0, 0, 1}};

const std::string kMapClass = ClassKey(CLSID_VstrnMap);
const std::string kTypeLib = "TypeLib\\" + GuidToString(LIBID_Vistrano98ControlLib);

// Every entry the module writes: its type library, its two controls with
// the ProgIDs that name them, and its three property pages.
std::vector<RegistryEntry> ModuleEntries()
{
    std::vector<RegistryEntry> entries;
    AddTypeLibEntries(entries, LIBID_Vistrano98ControlLib, "1.0", "Vistrano98 Control module", kVstrn98Module);
    AddControlEntries(entries, CLSID_VstrnMap, "VSTRNMAP.VstrnMap.1", "Vistrano98 MapControl", "1", kVstrn98Module,
                      LIBID_Vistrano98ControlLib, "1.0");
    AddPageEntries(entries, CLSID_VstrnMapPropPage, "Vistrano98 Map Property Page", kVstrn98Module);
    AddPageEntries(entries, CLSID_VstrnMapPropPageShape, "Vistrano98 Shape Property Page", kVstrn98Module);
    AddControlEntries(entries, CLSID_ZazOdorazCtrl, "ZAZODORAZ.ZazOdorazCtrl.1", "ZazOdoraz Control", "2",
                      kVstrn98Module, LIBID_Vistrano98ControlLib, "1.0");
    AddPageEntries(entries, CLSID_ZazOdorazPropPage, "ZazOdoraz Property Page", kVstrn98Module);
    return entries;
}

// The module's classes.
const CLSID* const kClasses[] = {&CLSID_VstrnMap, &CLSID_VstrnMapPropPage, &CLSID_VstrnMapPropPageShape,
                                 &CLSID_ZazOdorazCtrl, &CLSID_ZazOdorazPropPage};

int ClassesWritten()
{
    int written = 0;
    for (const CLSID* clsid : kClasses)
        written += ClassesKeyExists(ClassKey(*clsid)) ? 1 : 0;
    return written;
}

class RegistrationTest : public ::testing::Test {
protected:
    ~RegistrationTest() override
    {
        platform::files::testing::FailTemporaryFilesAfter(-1);
        EXPECT_FALSE(IsLoaded(kVstrn98Module));
    }

    ScopedRegistryFolder m_registry;
};

TEST_F(RegistrationTest, EveryEntryIsWrittenAndTakenOutAgain)
{
    ASSERT_EQ(CallEntry(kVstrn98Module, "DllRegisterServer"), S_OK);
    const std::vector<RegistryEntry> entries = ModuleEntries();
    ExpectEntries(entries);
    EXPECT_EQ(ClassesKeys(), KeysOf(entries)) << "nothing else is written";
    // Registering again changes nothing.
    ASSERT_EQ(CallEntry(kVstrn98Module, "DllRegisterServer"), S_OK);
    EXPECT_EQ(ClassesKeys(), KeysOf(entries));

    ASSERT_EQ(CallEntry(kVstrn98Module, "DllUnregisterServer"), S_OK);
    // Only the empty folders of every module's classes and libraries stay.
    EXPECT_EQ(ClassesKeys(), (std::set<std::string>{"CLSID", "TypeLib"}));
    EXPECT_EQ(CallEntry(kVstrn98Module, "DllUnregisterServer"), S_OK) << "nothing left to take out";
}

// Another module may register the same ProgIDs later and take them over;
// taking this module out then leaves them to the other.
TEST_F(RegistrationTest, ProgIDsTakenOverByALaterRegistrationStayWithIt)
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

// A registry that cannot be written fails the registration with the error
// of the step that failed, never with success; a step that failed wrote
// nothing, and what an earlier step wrote stays.
TEST_F(RegistrationTest, ARegistryThatCannotBeWrittenFailsTheRegistration)
{
    // The size of the classes' file once all is written: a disk that fills
    // one byte before takes the type library and the classes before the
    // last, and refuses the last class.
    std::uintmax_t registered = 0;
    {
        ScopedRegistryFolder measured;
        ASSERT_EQ(CallEntry(kVstrn98Module, "DllRegisterServer"), S_OK);
        registered = std::filesystem::file_size(measured.Folder().Path() / kClassesHive);
    }
    const struct {
        const char* name;
        std::function<void(const TempFolder&)> spoil;
        HRESULT expect;
        bool typeLibWritten;
    } kCases[] = {
        {"damaged file", [](const TempFolder& f) { f.Write(kClassesHive, "REGEDIT5\r\n"); }, SELFREG_E_TYPELIB, false},
        {"full disk", [](const TempFolder&) { platform::files::testing::FailTemporaryFilesAfter(0); },
         SELFREG_E_TYPELIB, false},
        {"disk full at the last class",
         [registered](const TempFolder&) {
             platform::files::testing::FailTemporaryFilesAfter(static_cast<long long>(registered) - 1);
         },
         SELFREG_E_CLASS, true},
    };
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.name);
        ScopedRegistryFolder registry;
        test.spoil(registry.Folder());
        const std::vector<std::string> before = registry.Folder().Names();
        const std::string file = registry.Folder().Read(kClassesHive);
        EXPECT_EQ(CallEntry(kVstrn98Module, "DllRegisterServer"), test.expect);
        platform::files::testing::FailTemporaryFilesAfter(-1);
        EXPECT_EQ(ClassesKeyExists(kTypeLib + "\\1.0"), test.typeLibWritten);
        EXPECT_EQ(ClassesWritten(), test.typeLibWritten ? static_cast<int>(std::size(kClasses)) - 1 : 0);
        if (!test.typeLibWritten) {
            EXPECT_EQ(registry.Folder().Names(), before) << "no file written";
            EXPECT_EQ(registry.Folder().Read(kClassesHive), file);
        }
    }

    // Taking the module out of a registry that cannot be written fails too,
    // and leaves its entries.
    ASSERT_EQ(CallEntry(kVstrn98Module, "DllRegisterServer"), S_OK);
    platform::files::testing::FailTemporaryFilesAfter(0);
    EXPECT_EQ(CallEntry(kVstrn98Module, "DllUnregisterServer"), SELFREG_E_TYPELIB);
    platform::files::testing::FailTemporaryFilesAfter(-1);
    ExpectEntries(ModuleEntries());
}

} // namespace
