#include "platform/win/winapp.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

namespace {

// An application's profile calls reach the private profile file it names,
// long values included (a saved bar layout runs to kilobytes).
TEST(ProfileStore, ApplicationProfileGoesToTheNamedFile)
{
    TempFolder folder;
    CWinApp app("Atlas");
    app.m_pszProfileName = (folder / "Kiv.prf").c_str();
    const CString longValue('a', 5000);

    EXPECT_TRUE(app.WriteProfileString("CntrlBar", "Layout", longValue));
    EXPECT_TRUE(app.WriteProfileString("Settings", "Count", "42"));
    EXPECT_EQ(folder.Read("Kiv.prf").substr(0, 20), "[CntrlBar]\r\nLayout=a");

    EXPECT_EQ(app.GetProfileString("cntrlbar", "layout", ""), longValue);
    EXPECT_EQ(app.GetProfileInt("Settings", "Count", 0), 42u);
    EXPECT_EQ(app.GetProfileString("Settings", "Missing", "dflt"), "dflt");

    EXPECT_TRUE(app.WriteProfileString("Settings", nullptr, nullptr));
    EXPECT_EQ(app.GetProfileInt("Settings", "Count", 7), 7u);
}

} // namespace
