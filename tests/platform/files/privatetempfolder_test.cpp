// A folder of the process's own in the shared temporary folder: made fresh
// where $TMPDIR points, entered by its owner only, and gone with all it
// holds when its work is done, without following a link out of it.

#include "platform/files/privatetempfolder.h"

#include "support/filenode.h"
#include "support/scopedenvironment.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::files::CPrivateTempFolder;

// Where $TMPDIR points (unset: std::nullopt), and the folder the private
// one is made in.
struct SharedFolderCase {
    const char* what;
    std::optional<std::string> tmpdir;  // "<shared>" stands for the test's folder
    std::string expectedParent;         // the same
};

TEST(PrivateTempFolder, IsMadeFreshInTheSharedFolderForItsOwnerAlone)
{
    TempFolder shared;
    const SharedFolderCase cases[] = {
        {"TMPDIR", "<shared>", "<shared>"},
        {"TMPDIR with a closing slash", "<shared>/", "<shared>"},
        {"TMPDIR empty", "", "/tmp"},
    };
    // Swaps the eight characters of the marker for the real path, so "<shared>/" keeps its closing
    // slash. Text without the marker, such as "" or "/tmp", passes unchanged.
    const auto resolve = [&shared](std::string text) {
        if (text.starts_with("<shared>"))
            text.replace(0, 8, shared.Path().string());
        return text;
    };
    for (const SharedFolderCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the two folders, so it is destroyed after them and the variable stays
        // set for their whole life.
        const ScopedEnvironment tmpdir("TMPDIR", resolve(*c.tmpdir));
        const CPrivateTempFolder first;
        // Both folders exist at the same time, so the second must find a name of its own beside
        // the first.
        const CPrivateTempFolder second;
        ASSERT_TRUE(first.Made()) << first.Error();
        ASSERT_TRUE(second.Made()) << second.Error();
        EXPECT_NE(first.Path(), second.Path());
        // Compares the directories themselves and not their spelling, so a closing slash or a
        // linked /tmp makes no difference.
        EXPECT_TRUE(fs::equivalent(fs::path(first.Path()).parent_path(), resolve(c.expectedParent)));
        struct stat info {};
        // lstat does not follow a link, so a link to a folder would fail the directory check.
        ASSERT_EQ(::lstat(first.Path().c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_uid, ::getuid());
        EXPECT_EQ(info.st_mode & 0777, 0700u) << "others may neither enter nor read it";
    }
}

TEST(PrivateTempFolder, GoesWithAllItHoldsAndLeavesWhatALinkNames)
{
    TempFolder shared;
    TempFolder person;
    person.Write("own.txt", "the person's own");
    const ScopedEnvironment tmpdir("TMPDIR", shared.Path().string());
    // Kept outside the block so that the place can still be looked at after the folder object has
    // been destroyed.
    std::string path;
    {
        const CPrivateTempFolder folder;
        ASSERT_TRUE(folder.Made()) << folder.Error();
        path = folder.Path();
        const fs::path inside(path);
        std::ofstream(inside / "zmap0000.png", std::ios::binary) << "piece";
        fs::create_directories(inside / "deeper");
        std::ofstream(inside / "deeper" / "zmap0000.txt", std::ios::binary) << "index";
        // Two links lead out, one to a file and one to a folder. A removal that went through the
        // second would delete own.txt, which the last two checks would show.
        fs::create_symlink(person / "own.txt", inside / "link");
        fs::create_directory_symlink(person.Path(), inside / "folder link");
        // Opening a pipe to read it can wait for a writer, so the removal has to take the entry
        // away by name.
        const FileNode pipe(inside / "pipe", "pipe");
        ASSERT_TRUE(pipe.Made());
    }
    EXPECT_EQ(KindAt(path), "none");
    EXPECT_EQ(shared.Names(), std::vector<std::string>{});
    EXPECT_EQ(person.Names(), std::vector<std::string>{"own.txt"});
    EXPECT_EQ(person.Read("own.txt"), "the person's own");
}

TEST(PrivateTempFolder, ASharedFolderThatIsMissingIsToldAndLeavesNothing)
{
    TempFolder shared;
    // The variable names a folder that was not created. The error must be told as ENOENT, with an
    // empty path, and the missing parent must not be made on the way.
    const ScopedEnvironment tmpdir("TMPDIR", (shared.Path() / "gone").string());
    const CPrivateTempFolder folder;
    EXPECT_FALSE(folder.Made());
    EXPECT_EQ(folder.Error(), ENOENT);
    EXPECT_EQ(folder.Path(), "");
    EXPECT_EQ(shared.Names(), std::vector<std::string>{});
}

} // namespace
