// Copying a file: replaced whole or not at all, and writable whatever the
// original's write protection.

#include "platform/files/atomicfile.h"
#include "platform/files/copyfile.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(CopyFile, CopiesWholeWritableAndReplacesUnlessAsked)
{
    TempFolder folder;
    folder.Write("sheet.blr", "sheet bytes");
    const std::string source = folder / "sheet.blr";
    const std::string target = folder / "copy.blr";
    ::chmod(source.c_str(), 0444);
    EXPECT_TRUE(CopyFile(source.c_str(), target.c_str(), FALSE));
    EXPECT_EQ(folder.Read("copy.blr"), "sheet bytes");
    // The struct starts zeroed, so a stat that failed would leave the mode at 0 and the write-bit
    // check below would fail instead of reading stray memory.
    struct stat info {};
    ::stat(target.c_str(), &info);
    EXPECT_TRUE(info.st_mode & S_IWUSR) << "the copy of a read-only sheet can be deleted later";

    // With TRUE as the third argument an existing target is a failure and its text stays; the same
    // call with FALSE replaces it. Both run against "older" so that a changed target shows at
    // once.
    folder.Write("copy.blr", "older");
    EXPECT_FALSE(CopyFile(source.c_str(), target.c_str(), TRUE));
    EXPECT_EQ(folder.Read("copy.blr"), "older");
    EXPECT_TRUE(CopyFile(source.c_str(), target.c_str(), FALSE));
    EXPECT_EQ(folder.Read("copy.blr"), "sheet bytes");

    platform::files::testing::FailTemporaryFilesAfter(4);
    folder.Write("copy.blr", "older");
    EXPECT_FALSE(CopyFile(source.c_str(), target.c_str(), FALSE)) << "a full disk";
    // Set back before the next case, so that the missing source is the only reason left for that
    // copy to fail, again with the old target kept.
    platform::files::testing::FailTemporaryFilesAfter(-1);
    EXPECT_EQ(folder.Read("copy.blr"), "older");
    EXPECT_FALSE(CopyFile((folder / "missing.blr").c_str(), target.c_str(), FALSE));
    EXPECT_EQ(folder.Read("copy.blr"), "older");
}

} // namespace
