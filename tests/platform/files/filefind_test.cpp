/*
 * Runs wildcard searches through CFileFind on the drive table's temporary machine and checks which
 * entries come back, in what order and with which attributes. FindAll turns a whole search into a
 * list of Found values that compare in one step, while the last test steps a finder by hand to pin
 * what is current between calls. Patterns use drive-letter paths, and the files are written
 * beneath the folder that C: is mapped to.
 */
#include "drivetable.h"

#include "platform/files/filefind.h"
#include "platform/text/cp932.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using FileFindTest = DriveTableTest;

// The defaulted comparison covers the four fields, so a wrong length or flag fails a list check as
// surely as a wrong name.
struct Found {
    std::string name;
    bool directory;
    bool dots;
    ULONGLONG length;
    bool operator==(const Found&) const = default;
};

// FindFile only starts the search; FindNextFile makes an entry current and returns whether another
// follows it. The entry is therefore recorded after the step even when the result is FALSE, or the
// last match would be lost.
std::vector<Found> FindAll(const char* pattern, std::string* firstPath = nullptr)
{
    std::vector<Found> found;
    CFileFind finder;
    BOOL more = finder.FindFile(pattern);
    while (more) {
        more = finder.FindNextFile();
        if (firstPath && found.empty())
            *firstPath = finder.GetFilePath().str();
        found.push_back({finder.GetFileName().str(), finder.IsDirectory() != 0, finder.IsDots() != 0,
                         finder.GetLength()});
    }
    return found;
}

TEST_F(FileFindTest, ListsMatchingEntriesInNameOrder)
{
    m_machine.Write("disk/kiv/temp/b.blr", "bb");
    m_machine.Write("disk/kiv/temp/A.BLR", "a");
    m_machine.Write("disk/kiv/temp/c.txt", "ccc");
    m_machine.Write("disk/kiv/temp/sub/inner.blr", "");
    m_machine.Write("disk/kiv/temp/地図.blr", "");
    const std::string map = platform::text::Utf8ToCp932("地図.blr");

    std::string firstPath;
    // The folder was written as kiv/temp, but the path reported keeps the pattern's spelling,
    // KIV\TEMP. "A.BLR" matches "*.blr" without regard to case, and the Japanese name sorts last.
    EXPECT_EQ(FindAll("C:\\KIV\\TEMP\\*.blr", &firstPath),
              (std::vector<Found>{{"A.BLR", false, false, 1}, {"b.blr", false, false, 2}, {map, false, false, 0}}));
    EXPECT_EQ(firstPath, "C:\\KIV\\TEMP\\A.BLR");
    EXPECT_EQ(FindAll("C:\\KIV\\TEMP\\*"),
              (std::vector<Found>{{".", true, true, 0},
                                  {"..", true, true, 0},
                                  {"A.BLR", false, false, 1},
                                  {"b.blr", false, false, 2},
                                  {"c.txt", false, false, 3},
                                  {"sub", true, false, 0},
                                  {map, false, false, 0}}));
    // "*.*" gives the same seven entries as "*", including "sub", whose name has no dot.
    EXPECT_EQ(FindAll("C:\\KIV\\TEMP\\*.*").size(), 7u);
    EXPECT_EQ(FindAll("C:\\KIV\\TEMP\\?.TXT"), (std::vector<Found>{{"c.txt", false, false, 3}}));
    // '?' takes a double-byte character whole.
    EXPECT_EQ(FindAll(platform::text::Utf8ToCp932("C:\\KIV\\TEMP\\?図.blr").c_str()).size(), 1u);
    EXPECT_EQ(FindAll("C:\\KIV\\TEMP\\*b*r").size(), 3u); // the three .blr files, not "sub"
    EXPECT_TRUE(FindAll("C:\\KIV\\TEMP\\*.lst").empty());
    EXPECT_TRUE(FindAll("C:\\KIV\\NONE\\*").empty());
    EXPECT_TRUE(FindAll("Z:\\*").empty());
}

TEST_F(FileFindTest, NothingIsCurrentBeforeTheFirstStep)
{
    CFileFind finder;
    ASSERT_TRUE(finder.FindFile("C:\\KIV\\DATA\\*.blr"));
    EXPECT_EQ(finder.GetFileName(), "");
    // FALSE here means that nothing follows, not that the step failed: the entry it moved to can
    // still be read.
    EXPECT_FALSE(finder.FindNextFile()); // tokyo.blr is the last
    EXPECT_EQ(finder.GetFileName(), "tokyo.blr");
    EXPECT_EQ(finder.GetFilePath(), "C:\\KIV\\DATA\\tokyo.blr");
}

} // namespace
