/*
 * Checks how a path in CP932 is cut into folder, file name and single parts when the second byte
 * of a character has the value of a backslash. Expected values are written in UTF-8 and converted
 * before each comparison, so the byte-level trap appears only in what the functions receive. One
 * table drives the folder and name functions over the same paths; the second test covers
 * PathParts.
 */
#include "platform/files/pathparts.h"
#include "platform/text/cp932.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::text::Cp932Literal;

// 予 ソ 表 能 end in 0x5C, the value of "\": no separator.
TEST(PathParts, APathSplitsAtItsSeparatorsOnly)
{
    struct Case {
        const char* path;  // UTF-8
        const char* folder;
        const char* name;
        // The folder with its closing separator dropped: "C:\" gives "C:", and "\tour.mps" gives
        // an empty string. A colon is no such separator, so "C:ソ.mps" keeps "C:" in both folder
        // columns.
        const char* folderAlone;
        bool endsInSeparator;
    };
    const Case cases[] = {
        {"C:\\MPS\\天気予報.mps", "C:\\MPS\\", "天気予報.mps", "C:\\MPS", false},
        {"/home/u/scripts/tour.mps", "/home/u/scripts/", "tour.mps", "/home/u/scripts", false},
        {"C:\\ソフト/表.txt", "C:\\ソフト/", "表.txt", "C:\\ソフト", false},
        {"能\\予", "能\\", "予", "能", false},
        {"予定表", "", "予定表", "", false},
        {"C:\\地図\\表", "C:\\地図\\", "表", "C:\\地図", false},
        {"C:\\地図\\表\\", "C:\\地図\\表\\", "", "C:\\地図\\表", true},
        {"C:ソ.mps", "C:", "ソ.mps", "C:", false},
        {"C:\\", "C:\\", "", "C:", true},
        {"\\tour.mps", "\\", "tour.mps", "", false},
        {"http://host/dir/交通予報.mps", "http://host/dir/", "交通予報.mps", "http://host/dir", false},
        {"", "", "", "", false},
    };
    for (const Case& c : cases) {
        const std::string path = Cp932Literal(c.path);
        EXPECT_EQ(platform::files::FolderOf(path), Cp932Literal(c.folder)) << c.path;
        EXPECT_EQ(platform::files::FileNameOf(path), Cp932Literal(c.name)) << c.path;
        EXPECT_EQ(platform::files::FolderWithoutSeparatorOf(path), Cp932Literal(c.folderAlone)) << c.path;
        EXPECT_EQ(platform::files::EndsInSeparator(path), c.endsInSeparator) << c.path;
        // The CString overload has to agree with the std::string one on the same bytes.
        EXPECT_EQ(platform::files::FileNameOf(CString(path.c_str())), CString(Cp932Literal(c.name).c_str())) << c.path;
    }
}

TEST(PathParts, PartsKeepTheirDoubleByteCharactersWhole)
{
    const auto parts = [](const char* utf8) {
        std::vector<std::string> result;
        for (const std::string_view part : platform::files::PathParts(Cp932Literal(utf8)))
            result.push_back(platform::text::Cp932ToUtf8(part));
        return result;
    };
    EXPECT_EQ(parts("C:\\表\\ソ/能.txt"), (std::vector<std::string>{"C:", "表", "ソ", "能.txt"}));
    // A leading separator yields an empty first part and a doubled one an empty part between its
    // neighbours, so parts are not merged.
    EXPECT_EQ(parts("\\予\\\\x"), (std::vector<std::string>{"", "予", "", "x"}));
    EXPECT_EQ(parts("予"), (std::vector<std::string>{"予"}));
    // An empty path is one empty part, not an empty list.
    EXPECT_EQ(parts(""), (std::vector<std::string>{""}));
}

} // namespace
