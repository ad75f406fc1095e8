// Each module registering itself into a registry of the test's own, as
// the registration tool (tools/regsvr) and a host's own call of its entry
// points do it, and taking itself out again: every entry, a registry that
// cannot be written, and ProgIDs another module took over.

#include "controlcore/module/mapmodules.h"

#include "controlcore/module/regsvr.h"

#include "platform/com/guid.h"
#include "platform/files/atomicfile.h"
#include "platform/registry/registry.h"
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


class RegistrationTest : public ::testing::TestWithParam<const MapModule*> {
protected:
    ~RegistrationTest() override
    {
        platform::files::testing::FailTemporaryFilesAfter(-1);
        EXPECT_FALSE(IsLoaded(m_module.file));
    }

    // Every entry the module writes: its type library, its two controls
    // with the ProgIDs that name them, and its three property pages.
    std::vector<RegistryEntry> ModuleEntries() const
    {
        const MapModule& m = m_module;
        std::vector<RegistryEntry> entries;
        AddTypeLibEntries(entries, m.typeLib, m.typeLibVersion, m.typeLibName, m.file);
        AddControlEntries(entries, m.mapClass, m.mapProgID, m.mapName, "1", m.file, m.typeLib, m.typeLibVersion);
        AddPageEntries(entries, m.generalPage, m.generalPageName, m.file);
        AddPageEntries(entries, m.shapePage, m.shapePageName, m.file);
        AddControlEntries(entries, m.zazClass, "ZAZODORAZ.ZazOdorazCtrl.1", "ZazOdoraz Control", "2", m.file,
                          m.typeLib, m.typeLibVersion);
        AddPageEntries(entries, m.zazPage, "ZazOdoraz Property Page", m.file);
        return entries;
    }
    int ClassesWritten() const
    {
        int written = 0;
        for (const CLSID* clsid : m_module.classes)
            written += ClassesKeyExists(ClassKey(*clsid)) ? 1 : 0;
        return written;
    }

    const MapModule& m_module = *GetParam();
    ScopedRegistryFolder m_registry;
};

TEST_P(RegistrationTest, EveryEntryIsWrittenAndTakenOutAgain)
{
    const std::string& module = m_module.file;
    const struct {
        const char* how;
        std::function<bool(bool)> update;  // registers (true) or takes out, true when done
    } kWays[] = {
        {"the registration tool",
         [&](bool add) { return Regsvr(std::string(add ? "" : "-u ") + "\"" + module + "\"") == 0; }},
        {"the entry points",
         [&](bool add) { return CallEntry(module, add ? "DllRegisterServer" : "DllUnregisterServer") == S_OK; }},
    };
    const std::vector<RegistryEntry> entries = ModuleEntries();
    for (const auto& way : kWays) {
        SCOPED_TRACE(way.how);
        ASSERT_TRUE(way.update(true));
        ExpectEntries(entries);
        EXPECT_EQ(ClassesKeys(), KeysOf(entries)) << "nothing else is written";
        ASSERT_TRUE(way.update(true));
        EXPECT_EQ(ClassesKeys(), KeysOf(entries)) << "registering again changes nothing";

        ASSERT_TRUE(way.update(false));
        // Only the empty folders of every module's classes and libraries stay.
        EXPECT_EQ(ClassesKeys(), (std::set<std::string>{"CLSID", "TypeLib"}));
        EXPECT_TRUE(way.update(false)) << "nothing left to take out";
    }
}

// A registry that cannot be written fails the registration with the error
// of the step that failed, never with success; a step that failed wrote
// nothing, and what an earlier step wrote stays.
TEST_P(RegistrationTest, ARegistryThatCannotBeWrittenFailsTheRegistration)
{
    const std::string& module = m_module.file;
    const std::string typeLib = "TypeLib\\" + GuidToString(m_module.typeLib) + "\\" + m_module.typeLibVersion;
    // The size of the classes' file once all is written: a disk that fills
    // one byte before takes the type library and the classes before the
    // last, and refuses the last class.
    std::uintmax_t registered = 0;
    {
        ScopedRegistryFolder measured;
        ASSERT_EQ(CallEntry(module, "DllRegisterServer"), S_OK);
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
        EXPECT_EQ(CallEntry(module, "DllRegisterServer"), test.expect);
        platform::files::testing::FailTemporaryFilesAfter(-1);
        EXPECT_EQ(ClassesKeyExists(typeLib), test.typeLibWritten);
        EXPECT_EQ(ClassesWritten(), test.typeLibWritten ? static_cast<int>(m_module.classes.size()) - 1 : 0);
        if (!test.typeLibWritten) {
            EXPECT_EQ(registry.Folder().Names(), before) << "no file written";
            EXPECT_EQ(registry.Folder().Read(kClassesHive), file);
        }
    }

    // A damaged file: taking the module out fails as well, and the tool
    // tells the failure, leaving the file as it was.
    m_registry.Folder().Write(kClassesHive, "REGEDIT5\r\n");
    EXPECT_EQ(CallEntry(module, "DllUnregisterServer"), SELFREG_E_TYPELIB);
    EXPECT_EQ(Regsvr("\"" + module + "\""), 1);
    EXPECT_EQ(m_registry.Folder().Read(kClassesHive), "REGEDIT5\r\n");

    // Taking the module out of a registry that cannot be written fails too,
    // and leaves its entries.
    ScopedRegistryFolder registry;
    ASSERT_EQ(CallEntry(module, "DllRegisterServer"), S_OK);
    platform::files::testing::FailTemporaryFilesAfter(0);
    EXPECT_EQ(CallEntry(module, "DllUnregisterServer"), SELFREG_E_TYPELIB);
    platform::files::testing::FailTemporaryFilesAfter(-1);
    ExpectEntries(ModuleEntries());
}

// Another module may register the map control's ProgIDs later and take
// them over; taking this module out then leaves them to the other.
TEST_P(RegistrationTest, ProgIDsTakenOverByALaterRegistrationStayWithIt)
{
    constexpr CLSID kOtherModulesClass{0x0BADC0DE, 0x98, 0x98, {0, 0, 0, 0, 0, 0, 0, 1}};
    const std::string other = GuidToString(kOtherModulesClass);
    const std::string ours = GuidToString(m_module.mapClass);
    const std::string progID = m_module.mapProgID;
    const std::string progIDs[] = {progID, progID.substr(0, progID.rfind('.'))};
    const std::string& module = m_module.file;
    ASSERT_EQ(CallEntry(module, "DllRegisterServer"), S_OK);
    for (const std::string& name : progIDs)
        WriteClassesValue(name + "\\CLSID", other);

    ASSERT_EQ(CallEntry(module, "DllUnregisterServer"), S_OK);
    EXPECT_FALSE(ClassesKeyExists(ClassKey(m_module.mapClass)));
    for (const std::string& name : progIDs)
        EXPECT_EQ(ClassesValue(name + "\\CLSID"), other) << name;

    // Registered later again, the module has them back.
    ASSERT_EQ(CallEntry(module, "DllRegisterServer"), S_OK);
    for (const std::string& name : progIDs)
        EXPECT_EQ(ClassesValue(name + "\\CLSID"), ours) << name;
    ASSERT_EQ(CallEntry(module, "DllUnregisterServer"), S_OK);
    EXPECT_FALSE(ClassesKeyExists(progID));
}

INSTANTIATE_OVER_BOTH_MAP_MODULES(RegistrationTest);

} // namespace
