// vstrnct2.ocx's module object as a host reaches it through the module
// probe (controlcore/module/probehost.h), over the sample atlas installed
// for the program (KIV30) and for this control (KIV20): the installed
// areas, the edition that merges the program's books, and an engine's hold
// on an area across a reload.

#include "controlcore/module/probehost.h"

#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class Vstrnct2ModuleHostTest : public ModuleProbeTest {
protected:
    Vstrnct2ModuleHostTest() : ModuleProbeTest(kVstrnct2) {}

    void SetEdition(const char* name) { Ask<int>(dispidSetEdition, VT_EMPTY, name); }
    void ReloadSharedData() { Call<int>(dispidReloadSharedData, VT_EMPTY); }
    std::string InstalledAreas() { return Call<CString>(dispidInstalledAreas, VT_BSTR).str(); }
    BOOL HoldArea(const char* area) { return Ask<BOOL>(dispidHoldArea, VT_BOOL, area); }
    std::string HeldTitle() { return Call<CString>(dispidHeldTitle, VT_BSTR).str(); }

    // Keys of the test's own beside what Sample.reg installed.
    void Import(const std::string& sections)
    {
        std::string error;
        EXPECT_EQ(platform::registry::ImportRegFile(HKEY_LOCAL_MACHINE, "REGEDIT4\r\n\r\n" + sections, error),
                  ERROR_SUCCESS)
            << error;
    }
};

// The shelf lists the installation's areas once built, and finds an area
// by its code in any case (the books themselves:
// controlcore/module/modulehost_test.cpp).
TEST_F(Vstrnct2ModuleHostTest, TheSharedDataListsTheInstalledAreas)
{
    ASSERT_TRUE(InitSharedData());
    EXPECT_EQ(InstalledAreas(), "KIV900 ");
    EXPECT_EQ(OpenBook(kSampleArea), 1);
    EXPECT_EQ(OpenBook("kiv900"), 1) << "the same book";
    EXPECT_EQ(BookOpenings(kSampleArea), 2);
    EXPECT_TRUE(ReleaseBook(kSampleArea));
    EXPECT_TRUE(ReleaseBook(kSampleArea));
}

// The edition WGZM23 reads this control's installation's subkey Drovanix,
// else the program's installation, whose books it merges in.
TEST_F(Vstrnct2ModuleHostTest, TheMergingEditionReadsTheProgramsInstallation)
{
    // This control's installation without the book: only the program's has it.
    ASSERT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\KORU\\KIV20\\KV90-Sample\\Directories"), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\KORU\\KIV20\\KV90-Sample"), ERROR_SUCCESS);
    ASSERT_TRUE(InitSharedData());
    EXPECT_EQ(InstalledAreas(), "");

    SetEdition("WGZM23");
    ReloadSharedData();
    EXPECT_EQ(InstalledAreas(), "KIV900 ");

    // The edition's subkey with the book as well: listed once.
    Import("[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\KIV20\\Drovanix]\r\n\"inifile\"=\"K:\\\\SAMPLE\\\\Kiv.ini\"\r\n\r\n"
           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\KIV20\\Drovanix\\KV90-Sample\\Directories]\r\n"
           "\"inifile\"=\"K:\\\\SAMPLE\\\\Sample.ini\"\r\n");
    ReloadSharedData();
    EXPECT_EQ(InstalledAreas(), "KIV900 ");
    EXPECT_EQ(OpenBook(kSampleArea), 1);
    EXPECT_TRUE(ReleaseBook(kSampleArea));
}

// An engine's book is never freed under it: a reload closes its area first
// and opens it again afterwards (a freed book would show in the sanitizer's
// report when the title is read).
TEST_F(Vstrnct2ModuleHostTest, AReloadWhileABookIsHeldLeavesTheHolderSafe)
{
    ASSERT_TRUE(InitSharedData());
    ASSERT_TRUE(HoldArea(kSampleArea));
    const std::string title = HeldTitle();
    EXPECT_FALSE(title.empty());
    EXPECT_EQ(BookOpenings(kSampleArea), 1);

    SetEdition("WGZM23");
    ReloadSharedData();
    EXPECT_EQ(HeldTitle(), title);
    EXPECT_EQ(BookOpenings(kSampleArea), 1) << "opened again once";
    SetEdition("");
    ReloadSharedData();
    EXPECT_EQ(HeldTitle(), title);
}

} // namespace
