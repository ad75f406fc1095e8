// Files a person names that are no files: a pipe, a socket, a device. Every
// open of the file layer refuses them at once, naming them, as it refuses
// a folder; nothing waits on a pipe for a writer or a reader.

#include "platform/core/file.h"
#include "platform/core/stdiofile.h"
#include "platform/files/regularfile.h"
#include "platform/files/wholefile.h"

#include "support/boundsocket.h"
#include "support/namedpipe.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

namespace {

TEST(RegularFile, APipeASocketOrADeviceIsRefusedAtOnceWithItsName)
{
    TempFolder folder;
    const std::string pipePath = (folder.Path() / "points.rdc").string();
    const NamedPipe pipe(pipePath);
    ASSERT_TRUE(pipe.Made());
    const std::string socketPath = (folder.Path() / "points.csv").string();
    const BoundSocket socket(socketPath);
    ASSERT_TRUE(socket.Bound());

    struct Opener {
        const char* name;
        bool bStdio;
        UINT flags;
    };
    const Opener openers[] = {
        {"read", false, CFile::modeRead},
        {"write", false, CFile::modeCreate | CFile::modeWrite},
        {"read text", true, CFile::modeRead | CFile::typeText},
        {"append text", true, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::typeText},
    };
    for (const std::string& path : {pipePath, socketPath, std::string("/dev/null")}) {
        for (const Opener& opener : openers) {
            SCOPED_TRACE(path + " " + opener.name);
            const std::unique_ptr<CFile> file =
                opener.bStdio ? std::make_unique<CStdioFile>() : std::make_unique<CFile>();
            CFileException error;
            EXPECT_FALSE(file->Open(path.c_str(), opener.flags, &error));
            EXPECT_EQ(error.m_cause, CFileException::accessDenied);
            EXPECT_EQ(error.m_strFileName, path.c_str());
        }
        std::string bytes;
        EXPECT_EQ(platform::files::ReadWholeFile(path, bytes), ENXIO) << path;
    }
    EXPECT_FALSE(pipe.HadToFree()) << "an open waited on the pipe";
    EXPECT_TRUE(pipe.StillAPipe());
}

// A regular file opens as fopen opens it, in each mode of the stream:
// appending at the end, updating in place, truncating.
TEST(RegularFile, ARegularFileOpensInEveryMode)
{
    TempFolder folder;
    const std::string path = (folder.Path() / "list.txt").string();
    const struct {
        const char* mode;
        const char* write;
        const char* after;
    } cases[] = {
        {"wb", "ab", "ab"},
        {"ab", "c", "abc"},
        {"a+b", "d", "abcd"},
        {"r+b", "X", "Xbcd"},
        {"w+b", "new", "new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        std::FILE* stream = platform::files::OpenRegularStream(path, c.mode);
        ASSERT_NE(stream, nullptr) << std::strerror(errno);
        EXPECT_GE(std::fputs(c.write, stream), 0);
        std::fclose(stream);
        std::string bytes;
        ASSERT_EQ(platform::files::ReadWholeFile(path, bytes), 0);
        EXPECT_EQ(bytes, c.after);
    }
    EXPECT_EQ(platform::files::OpenRegularStream((folder.Path() / "gone").string(), "rb"), nullptr);
    EXPECT_EQ(errno, ENOENT);
}

} // namespace
