// The document's add-on temporary folder: emptied of its files at start and
// end, and left alone when the setting names no folder of the program.

#include "app/shell/kivdoc.h"

#include "support/testmachine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(KivDocTemporaryFolder, OnlyTheFilesOfTheAddOnTemporaryFolderGo)
{
    TestMachine machine;
    struct Case { std::string setting; bool emptied; };
    const Case cases[] = {
        {"C:\\ADDON", true},
        {"C:/ADDON", true},                      // the drive's folder with either separator
        {"c:\\ADDON\\", true},
        {machine.Native("C:\\ADDON"), true},    // this machine's own folder
        {"", false},                             // "\temp" would be a folder at the root
        {"ADDON", false},                        // so would a relative one, wherever the program runs
        {"\\ADDON", false},
        {"C:ADDON", false},
    };
    for (const Case& c : cases) {
        machine.Write("C:\\Kiv.ini", "[environ]\r\nversion=2.2\r\nmpsstockfile=C:\\stock.mps\r\naddondirectory=" + c.setting + "\r\n");
        machine.Write("C:\\ADDON\\temp\\a.tmp", "a");
        machine.Write("C:\\ADDON\\temp\\b.jpg", "b");
        machine.Write("C:\\ADDON\\temp\\keep\\c.tmp", "c");
        machine.Write("C:\\temp\\root.tmp", "r");
        CKivDoc::EmptyTemporaryFolder("C:\\Kiv.ini");
        EXPECT_EQ(machine.Exists("C:\\ADDON\\temp\\a.tmp"), !c.emptied) << c.setting;
        EXPECT_EQ(machine.Exists("C:\\ADDON\\temp\\b.jpg"), !c.emptied) << c.setting;
        EXPECT_TRUE(machine.Exists("C:\\ADDON\\temp\\keep\\c.tmp")) << "folders stay";
        EXPECT_TRUE(machine.Exists("C:\\temp\\root.tmp")) << c.setting;
    }
}

} // namespace
