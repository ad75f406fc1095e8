#include "platform/files/atomicfile.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using platform::files::WriteFileAtomically;

TEST(AtomicFile, ReplacesWholeOrNotAtAll)
{
    TempFolder folder;
    const std::string file = folder / "a.txt";
    EXPECT_EQ(WriteFileAtomically(file, "first"), 0);
    EXPECT_EQ(folder.Read("a.txt"), "first");
    ::chmod(file.c_str(), 0640);
    EXPECT_EQ(WriteFileAtomically(file, "second"), 0);
    EXPECT_EQ(folder.Read("a.txt"), "second");
    struct stat info {};
    ::stat(file.c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0640u); // a replaced file keeps its permissions

    for (long long failAfter : {0LL, 3LL}) {
        platform::files::testing::FailTemporaryFilesAfter(failAfter);
        EXPECT_EQ(WriteFileAtomically(file, "a third text"), ENOSPC);
        platform::files::testing::FailTemporaryFilesAfter(-1);
        EXPECT_EQ(folder.Read("a.txt"), "second");
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"a.txt"});
    }
    EXPECT_EQ(WriteFileAtomically(folder / "none/a.txt", "x"), ENOENT);
}

// A read-only file stays as it is, reached by its name or through a link,
// whoever runs the program: root is refused too, as the attribute did.
TEST(AtomicFile, LeavesAReadOnlyFileAsItIs)
{
    TempFolder folder;
    folder.Write("ro.txt", "kept");
    ::chmod((folder / "ro.txt").c_str(), 0444);
    std::filesystem::create_symlink(folder / "ro.txt", folder / "link.txt");
    for (const char* name : {"ro.txt", "link.txt"}) {
        EXPECT_TRUE(platform::files::IsReadOnlyFile(folder / name)) << name;
        EXPECT_EQ(WriteFileAtomically(folder / name, "replaced"), EACCES) << name;
    }
    EXPECT_EQ(folder.Read("ro.txt"), "kept");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"link.txt", "ro.txt"})) << "no temporary file";
    EXPECT_FALSE(platform::files::IsReadOnlyFile(folder / "none.txt")) << "a new file may be written";
    ::chmod((folder / "ro.txt").c_str(), 0644);
}

TEST(AtomicFile, FollowsASymbolicLink)
{
    TempFolder folder;
    folder.Write("real.txt", "old");
    std::filesystem::create_symlink(folder / "real.txt", folder / "link.txt");
    EXPECT_EQ(WriteFileAtomically(folder / "link.txt", "new"), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path() / "link.txt"));
    EXPECT_EQ(folder.Read("real.txt"), "new");
}

} // namespace
