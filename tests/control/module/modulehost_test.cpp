// A host that has only vstrnct2.ocx's registration: it loads the module by
// the map control's class identifier and reaches the module object through
// the module probe (moduleprobe_ids.h), over the sample atlas installed as
// its registry file installs it, on drive K: (the checkout's data folder,
// only read), for the program (KIV30) and for this control (KIV20).

#include "control/module/moduleprobe_ids.h"
#include "vstrnct2module.h"

#include "platform/com/cocreate.h"
#include "platform/com/dispatchdriver.h"
#include "platform/registry/registry.h"
#include "resources/vstrnct2ocx/controlguids.h"
#include "support/controlmodule.h"
#include "support/sampleatlasmachine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The registry subkey KV90-Sample of Sample.reg files the sample book under this code.
constexpr const char* kSampleArea = "KIV900";

class ModuleHostTest : public ::testing::Test {
protected:
    ModuleHostTest() { EXPECT_EQ(CallEntry(kVstrnct2Module, "DllRegisterServer"), S_OK); }

    // Everything the test made is let go of: then the module unloads, and
    // its shared data with it.
    ~ModuleHostTest() override
    {
        m_probe.ReleaseDispatch();
        if (m_pFactory)
            m_pFactory->Release();
        CoFreeUnusedLibraries();
        EXPECT_FALSE(IsLoaded(kVstrnct2Module)) << "the module is still loaded";
    }

    // Loads the module as a host does, by the class identifier of the map
    // control, and asks the loaded module for its probe.
    void SetUp() override
    {
        IDispatch* probe = nullptr;
        LoadModuleProbe(CLSID_VstrnMap2, CLSID_KivModuleProbe2, &m_pFactory, &probe);
        m_probe.AttachDispatch(probe);
    }

    template <class T>
    T Call(DISPID dispid, VARTYPE vt)
    {
        T answer{};
        m_probe.InvokeHelper(dispid, DISPATCH_METHOD, vt, &answer, VTS_NONE);
        return answer;
    }
    template <class T>
    T Ask(DISPID dispid, VARTYPE vt, const char* text)
    {
        T answer{};
        m_probe.InvokeHelper(dispid, DISPATCH_METHOD, vt, vt == VT_EMPTY ? nullptr : &answer, VTS_BSTR, text);
        return answer;
    }
    BOOL InitSharedData() { return Call<BOOL>(dispidInitSharedData, VT_BOOL); }
    LONG OpenBook(const char* area) { return Ask<LONG>(dispidOpenBook, VT_I4, area); }
    BOOL ReleaseBook(const char* area) { return Ask<BOOL>(dispidReleaseBook, VT_BOOL, area); }
    LONG BookOpenings(const char* area) { return Ask<LONG>(dispidBookOpenings, VT_I4, area); }
    BOOL BookLoaded(const char* area) { return Ask<BOOL>(dispidBookLoaded, VT_BOOL, area); }
    void SetEdition(const char* name) { Ask<int>(dispidSetEdition, VT_EMPTY, name); }
    void ReloadSharedData() { m_probe.InvokeHelper(dispidReloadSharedData, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE); }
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

    SampleAtlasMachine m_machine;
    IClassFactory* m_pFactory = nullptr;
    COleDispatchDriver m_probe;
};

TEST_F(ModuleHostTest, TheSampleAreaIsLoadedOnceAndFreedWithItsLastRelease)
{
    EXPECT_EQ(OpenBook(kSampleArea), 0) << "no shelf before the shared data";
    EXPECT_EQ(BookOpenings(kSampleArea), -1);
    ASSERT_TRUE(InitSharedData());
    EXPECT_FALSE(InitSharedData());
    EXPECT_EQ(InstalledAreas(), "KIV900 ");

    EXPECT_EQ(OpenBook(kSampleArea), 1);
    EXPECT_EQ(OpenBook("kiv900"), 1) << "the same book";
    EXPECT_EQ(BookOpenings(kSampleArea), 2);
    EXPECT_TRUE(ReleaseBook(kSampleArea));
    EXPECT_TRUE(BookLoaded(kSampleArea));
    EXPECT_TRUE(ReleaseBook(kSampleArea));
    EXPECT_FALSE(BookLoaded(kSampleArea));
    EXPECT_EQ(BookOpenings(kSampleArea), 0);
    EXPECT_FALSE(ReleaseBook(kSampleArea));
    EXPECT_EQ(OpenBook("KIV999"), 0);
}

// The edition WGZM23 reads this control's installation's subkey Drovanix,
// else the program's installation, whose books it merges in.
TEST_F(ModuleHostTest, TheMergingEditionReadsTheProgramsInstallation)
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
TEST_F(ModuleHostTest, AReloadWhileABookIsHeldLeavesTheHolderSafe)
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
