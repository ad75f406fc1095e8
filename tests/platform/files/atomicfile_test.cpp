#include "platform/files/atomicfile.h"
#include "support/filenode.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <utility>

namespace {

using platform::files::WriteFileAtomically;

// Whether the file systems may swap two names in one step, for a test's life.
class SwapNames {
public:
    explicit SwapNames(bool supported) { platform::files::testing::SwapNamesUnsupported(!supported); }
    ~SwapNames() { platform::files::testing::SwapNamesUnsupported(false); }
    SwapNames(const SwapNames&) = delete;
    SwapNames& operator=(const SwapNames&) = delete;
};

// Everything in the folder, name by name, a temporary file left too.
std::vector<std::string> FolderState(const TempFolder& folder)
{
    std::vector<std::string> state;
    for (const std::string& name : folder.Names())
        state.push_back(name + " " + KindAt(folder.Path() / name));
    return state;
}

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

// Every name the folder holds can be saved, written new and replaced: the
// longest there is, and 83 kanji with ".rdc" (253 bytes in UTF-8).
TEST(AtomicFile, SavesUnderTheLongestNames)
{
    std::string kanji;
    for (int i = 0; i < 83; ++i)
        kanji += "表";
    for (const std::string& name : {kanji + ".rdc", std::string(255, 'n')}) {
        SCOPED_TRACE(name.size());
        TempFolder folder;
        for (const char* bytes : {"first", "second"}) {
            EXPECT_EQ(WriteFileAtomically(folder / name, bytes), 0);
            EXPECT_EQ(folder.Read(name), bytes);
            EXPECT_EQ(folder.Names(), std::vector<std::string>{name}) << "no temporary file";
        }
    }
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

// A file is written only over a regular file or nothing, reached by its
// name or through links, as only a regular file opens: a pipe, a socket or
// a folder stays as it was, and so does every link on the way, with no
// temporary file left. A link whose file does not exist yet makes that
// file, as a write through the link would. So it is also where the file
// system cannot swap two names in one step.
TEST(AtomicFile, WritesOnlyOverARegularFileOrNothing)
{
    using Links = std::vector<std::pair<const char*, const char*>>;
    struct Case {
        const char* what;
        const char* node;  // the kind at "node"
        Links links;       // made in this order
        const char* written;
        int error;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"a regular file", "file", {}, "node", 0, {"node file:new"}},
        {"nothing", "none", {}, "node", 0, {"node file:new"}},
        {"a pipe", "pipe", {}, "node", ENXIO, {"node pipe"}},
        {"a socket", "socket", {}, "node", ENXIO, {"node socket"}},
        {"a folder", "folder", {}, "node", EISDIR, {"node folder"}},
        {"a link to a regular file", "file", {{"a.rdc", "node"}}, "a.rdc", 0, {"a.rdc -> node", "node file:new"}},
        {"a link to nothing", "none", {{"a.rdc", "node"}}, "a.rdc", 0, {"a.rdc -> node", "node file:new"}},
        {"a link to a pipe", "pipe", {{"a.rdc", "node"}}, "a.rdc", ENXIO, {"a.rdc -> node", "node pipe"}},
        {"a link to a socket", "socket", {{"a.rdc", "node"}}, "a.rdc", ENXIO, {"a.rdc -> node", "node socket"}},
        {"a link to a folder", "folder", {{"a.rdc", "node"}}, "a.rdc", EISDIR, {"a.rdc -> node", "node folder"}},
        {"a link to a link to a pipe, each read from its own folder", "pipe",
         {{"sub/b.rdc", "../node"}, {"a.rdc", "sub/b.rdc"}}, "a.rdc", ENXIO,
         {"a.rdc -> sub/b.rdc", "node pipe", "sub folder"}},
        {"a link to a link to a regular file", "file", {{"sub/b.rdc", "../node"}, {"a.rdc", "sub/b.rdc"}}, "a.rdc",
         0, {"a.rdc -> sub/b.rdc", "node file:new", "sub folder"}},
        {"links in a circle", "none", {{"a.rdc", "b.rdc"}, {"b.rdc", "a.rdc"}}, "a.rdc", ELOOP,
         {"a.rdc -> b.rdc", "b.rdc -> a.rdc"}},
    };
    for (const bool swaps : {true, false}) {
        const SwapNames swapNames(swaps);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (swaps ? "" : ", no swaps of names"));
            TempFolder folder;
            const FileNode node(folder.Path() / "node", c.node);
            ASSERT_TRUE(node.Made());
            for (const auto& [name, target] : c.links) {
                std::filesystem::create_directories((folder.Path() / name).parent_path());
                std::filesystem::create_symlink(target, folder.Path() / name);
            }
            EXPECT_EQ(WriteFileAtomically(folder / c.written, "new"), c.error);
            EXPECT_EQ(FolderState(folder), c.after);
        }
    }
}

// A device stays a device, reached by its name or through a link. Where
// the test may make one, it is a null device of its own: as root, a write
// that failed to refuse would replace the system's.
TEST(AtomicFile, LeavesADeviceAsItIs)
{
    TempFolder folder;
    std::string device = folder / "null";
    if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        ASSERT_NE(::geteuid(), 0u) << "root makes its own device";
        device = "/dev/null";
    }
    std::filesystem::create_symlink(device, folder.Path() / "dev.rdc");
    for (const std::string& path : {device, folder / "dev.rdc"}) {
        EXPECT_EQ(WriteFileAtomically(path, "new"), ENXIO) << path;
        EXPECT_EQ(KindAt(device), "device");
        EXPECT_EQ(KindAt(folder / "dev.rdc"), "-> " + device);
    }
}

// What takes the file's place after the last look, while the new bytes
// are about to go in, stays as it is, and the save is refused as the opens
// refuse it; a regular file put there is replaced. Also where nothing stood
// at the look, and where the file has a second name, which then keeps the
// old bytes.
TEST(AtomicFile, WhatTakesTheFilesPlaceAtTheLastMomentStays)
{
    struct Case {
        const char* what;
        const char* before;  // the kind at "a.rdc" at the look, as FileNode makes it
        bool secondName;     // "b.rdc", a hard link to it
        const char* comes;   // the kind put there just before the bytes go in
        int error;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"a file, then a pipe", "file", false, "pipe", ENXIO, {"a.rdc pipe"}},
        {"a file, then a socket", "file", false, "socket", ENXIO, {"a.rdc socket"}},
        {"a file, then a folder", "file", false, "folder", EISDIR, {"a.rdc folder"}},
        {"nothing, then a pipe", "none", false, "pipe", ENXIO, {"a.rdc pipe"}},
        {"a file with a second name, then a pipe", "file", true, "pipe", ENXIO, {"a.rdc pipe", "b.rdc file:old"}},
        {"a file, then another file", "file", false, "file", 0, {"a.rdc file:new"}},
        {"nothing, then a file", "none", false, "file", 0, {"a.rdc file:new"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::filesystem::path file = folder.Path() / "a.rdc";
        const FileNode before(file, c.before);
        if (c.secondName) {
            ASSERT_EQ(::link(file.c_str(), (folder / "b.rdc").c_str()), 0);
        }
        std::unique_ptr<FileNode> comes;
        platform::files::testing::BeforeNextReplace([&] {
            std::filesystem::remove(file);
            comes = std::make_unique<FileNode>(file, c.comes);
        });
        EXPECT_EQ(WriteFileAtomically(file, "new"), c.error);
        ASSERT_TRUE(comes && comes->Made());
        EXPECT_EQ(FolderState(folder), c.after);
    }
}

// A file with a second name (a hard link) is saved where it stands, so
// that both names read the new bytes, shorter or longer than the old; a
// disk that fills part-way leaves both reading the old bytes, and no
// temporary file.
TEST(AtomicFile, AFileWithASecondNameIsSeenNewUnderBoth)
{
    TempFolder folder;
    folder.Write("a.rdc", "the old bytes");
    ::chmod((folder / "a.rdc").c_str(), 0640);
    ASSERT_EQ(::link((folder / "a.rdc").c_str(), (folder / "sub.rdc").c_str()), 0);
    const std::vector<std::string> names{"a.rdc", "sub.rdc"};
    for (const char* bytes : {"new", "a text longer than the old bytes"}) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(WriteFileAtomically(folder / "a.rdc", bytes), 0);
        for (const std::string& name : names)
            EXPECT_EQ(folder.Read(name), bytes) << name;
    }
    folder.Write("a.rdc", "old");
    for (const long long failAfter : {0LL, 2LL, 10LL}) {
        SCOPED_TRACE(failAfter);
        platform::files::testing::FailTemporaryFilesAfter(failAfter);
        EXPECT_EQ(WriteFileAtomically(folder / "a.rdc", "a text longer than the old bytes"), ENOSPC);
        platform::files::testing::FailTemporaryFilesAfter(-1);
        for (const std::string& name : names)
            EXPECT_EQ(folder.Read(name), "old") << name;
        EXPECT_EQ(folder.Names(), names);
    }
    struct stat info {};
    ASSERT_EQ(::stat((folder / "sub.rdc").c_str(), &info), 0);
    EXPECT_EQ(info.st_nlink, 2u);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// A file saved by root stays its owner's, in its group, with its
// permissions: the set-id bits that a change of owner clears too.
TEST(AtomicFile, AReplacedFileKeepsItsOwnerAndGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    TempFolder folder;
    folder.Write("a.rdc", "old");
    const std::string file = folder / "a.rdc";
    ASSERT_EQ(::chown(file.c_str(), 4321, 5432), 0);
    ASSERT_EQ(::chmod(file.c_str(), 06750), 0);
    EXPECT_EQ(WriteFileAtomically(file, "new"), 0);
    EXPECT_EQ(folder.Read("a.rdc"), "new");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 5432u);
    EXPECT_EQ(info.st_mode & 07777, 06750u);
}
