// The index of the cut-outs, as the program and the second-edition control
// both read it: which lines name a cut-out, the folders that hold quotes
// and tabs, and the file read whole.

#include "foundation/cutoutindex.h"

#include "platform/core/exceptions.h"
#include "support/testmachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CutOutIndex, OnlyLinesWithAQuotedNameAndFolderCount)
{
    const struct {
        const char* line;
        const char* name;  // null: the line says nothing
        const char* folder;
    } kCases[] = {
        {"\"KIV10\" \"D:\\MAP\"", "KIV10", "D:\\MAP"},
        {"\"KIV10\"\t\"D:\\地図\" trailing", "KIV10", "D:\\地図"},
        {"\"KIV10\"\"D:\\MAP\"", "KIV10", "D:\\MAP"},
        {"\"Cut\"\t\"C:\\Maps \"2026\"\\Cut\"", "Cut", "C:\\Maps \"2026\"\\Cut"},  // quotes in the folder
        {"\"Cut\"\t\"C:\\Maps\t2026\\Cut\"\r\n", "Cut", "C:\\Maps\t2026\\Cut"},    // a tab, and the line end
        {"\"Cut\"\t\"C:\\\"\"", "Cut", "C:\\\""},                                 // a folder ending in a quote
        {"# \"KIV10\" \"D:\\MAP\"", nullptr, nullptr},  // a comment
        {" \"KIV10\" \"D:\\MAP\"", nullptr, nullptr},   // not at the start
        {"\"KIV10\" \"D:\\MAP", nullptr, nullptr},      // the folder's closing quote missing
        {"\"KIV10 \"D:\\MAP\"", nullptr, nullptr},      // the name's closing quote taken, then one quote left
        {"\"KIV10\"", nullptr, nullptr},                // no folder
        {"\"KIV10\" \"\"", nullptr, nullptr},           // an empty folder
        {"\"\" \"D:\\MAP\"", nullptr, nullptr},         // an empty name
        {"", nullptr, nullptr},
    };
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.line);
        CString name = "unchanged";
        CString folder = "unchanged";
        EXPECT_EQ(ReadCutOutIndexLine(test.line, name, folder), test.name != nullptr);
        EXPECT_EQ(name.str(), test.name ? test.name : "unchanged");
        EXPECT_EQ(folder.str(), test.folder ? test.folder : "unchanged");
    }
}

// What the program writes, the program and the control read back.
TEST(CutOutIndex, WrittenLinesReadBack)
{
    for (const char* folder : {"C:\\Maps\\Cut", "C:\\Maps \"2026\"\\Cut", "C:\\a\tb\\\"", "/home/kiv/Maps \"x\""}) {
        SCOPED_TRACE(folder);
        CString line = CutOutIndexLine("Cut", folder);
        CString name, read;
        ASSERT_TRUE(ReadCutOutIndexLine(line, name, read));
        EXPECT_EQ(name, "Cut");
        EXPECT_EQ(read, folder);
    }
}

TEST(CutOutIndex, TheFileGivesEachCutOutsBookInOrder)
{
    TestMachine machine;
    machine.Write("C:\\KIV\\cut.lst", "# name, folder\r\n"
                                      "\"First\"\t\"C:\\Maps \"2026\"\\First\"\r\n"
                                      "\"Broken\"\t\"C:\\Maps\r\n"
                                      "\"Root\"\t\"C:\\\"\r\n"
                                      "\"Native\"\t\"/home/kiv/cut\"\n");
    std::vector<std::string> read;
    for (const CCutOutIndexEntry& entry : ReadCutOutIndex("C:\\KIV\\cut.lst", "Kiv.ini"))
        read.push_back(entry.m_strName.str() + " " + entry.m_strIniFile.str());
    EXPECT_EQ(read, (std::vector<std::string>{"First C:\\Maps \"2026\"\\First\\Kiv.ini", "Root C:\\Kiv.ini",
                                              "Native /home/kiv/cut/Kiv.ini"}));

    EXPECT_TRUE(ReadCutOutIndex("C:\\KIV\\none.lst", "Kiv.ini").empty());
    EXPECT_TRUE(ReadCutOutIndex("", "Kiv.ini").empty());
    // A file that exists but cannot be read as one.
    machine.Write("C:\\KIV\\folder.lst\\inside", "");
    EXPECT_THROW(ReadCutOutIndex("C:\\KIV\\folder.lst", "Kiv.ini"), CFileException);
}

} // namespace
