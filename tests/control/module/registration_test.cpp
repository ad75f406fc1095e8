// vstrnct2.ocx registered into a registry of the test's own by the
// registration tool (tools/regsvr) and taken out again: every entry, the
// ProgIDs it shares with vstrn98.ocx, and a registry that cannot be written.

#include "vstrnct2module.h"

#include "resources/vstrn98ocx/controlguids.h"
#include "resources/vstrnct2ocx/controlguids.h"
#include "support/controlmodule.h"
#include "support/registrationentries.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using platform::com::GuidToString;

// The tool's exit status: 0 when every module's entry answered success.
int Regsvr(const std::string& arguments)
{
    const int status = std::system(("\"" + kRegsvr + "\" " + arguments + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int Register(const std::string& module) { return Regsvr("\"" + module + "\""); }
int Unregister(const std::string& module) { return Regsvr("-u \"" + module + "\""); }

// Every entry the module writes: its type library, version 1.1, its two
// controls with the ProgIDs that name them, and its three property pages.
std::vector<RegistryEntry> ModuleEntries()
{
    std::vector<RegistryEntry> entries;
    AddTypeLibEntries(entries, LIBID_VstrnMap2Lib, "1.1", "VistranoMap2 Control module", kVstrnct2Module);
    AddControlEntries(entries, CLSID_VstrnMap2, "VstrnMap2.1", "VistranoMap2 Control", "1", kVstrnct2Module,
                      LIBID_VstrnMap2Lib, "1.1");
    AddPageEntries(entries, CLSID_VstrnMap2PropPage, "VistranoMap2 Property Page", kVstrnct2Module);
    AddPageEntries(entries, CLSID_VstrnMap2PropPageShape, "VistranoMap2 Shape Property Page", kVstrnct2Module);
    AddControlEntries(entries, CLSID_ZazOdoraz2Ctrl, "ZAZODORAZ.ZazOdorazCtrl.1", "ZazOdoraz Control", "2",
                      kVstrnct2Module, LIBID_VstrnMap2Lib, "1.1");
    AddPageEntries(entries, CLSID_ZazOdoraz2PropPage, "ZazOdoraz Property Page", kVstrnct2Module);
    return entries;
}

class RegistrationTest : public ::testing::Test {
protected:
    ScopedRegistryFolder m_registry;
};

TEST_F(RegistrationTest, EveryEntryIsWrittenAndTakenOutAgain)
{
    ASSERT_EQ(Register(kVstrnct2Module), 0);
    const std::vector<RegistryEntry> entries = ModuleEntries();
    ExpectEntries(entries);
    EXPECT_EQ(ClassesKeys(), KeysOf(entries)) << "nothing else is written";
    ASSERT_EQ(Register(kVstrnct2Module), 0);
    EXPECT_EQ(ClassesKeys(), KeysOf(entries)) << "registering again changes nothing";

    ASSERT_EQ(Unregister(kVstrnct2Module), 0);
    EXPECT_EQ(ClassesKeys(), (std::set<std::string>{"CLSID", "TypeLib"}));
    EXPECT_EQ(Unregister(kVstrnct2Module), 0) << "nothing left to take out";
}

// Both modules register the ZazOdoraz control's ProgIDs for their own
// class: the later registration names its class, and taking a module out
// removes them only while they name its class.
TEST_F(RegistrationTest, SharedProgIDsFollowTheLaterRegistration)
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

TEST_F(RegistrationTest, ARegistryThatCannotBeWrittenFailsTheRegistration)
{
    m_registry.Folder().Write("HKEY_CLASSES_ROOT.reg", "REGEDIT5\r\n");
    EXPECT_EQ(CallEntry(kVstrnct2Module, "DllRegisterServer"), SELFREG_E_TYPELIB);
    EXPECT_EQ(CallEntry(kVstrnct2Module, "DllUnregisterServer"), SELFREG_E_TYPELIB);
    EXPECT_EQ(Register(kVstrnct2Module), 1);
    EXPECT_EQ(m_registry.Folder().Read("HKEY_CLASSES_ROOT.reg"), "REGEDIT5\r\n");
}

} // namespace
