#include "atomicfile.h"

#include "regularfile.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::files {
namespace {

std::atomic<long long> g_failAfter{-1};
std::atomic<unsigned> g_temporaryCounter{0};
std::mutex g_beforeReplaceLock;
std::function<void()> g_beforeReplace;

// Writes everything, as far as the simulated full disk allows.
int WriteAll(int fd, std::string_view bytes)
{
    const long long failAfter = g_failAfter.load();
    size_t limit = bytes.size();
    if (failAfter >= 0 && static_cast<unsigned long long>(failAfter) < limit)
        limit = static_cast<size_t>(failAfter);
    size_t done = 0;
    while (done < limit) {
        ssize_t n = ::write(fd, bytes.data() + done, limit - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        done += static_cast<size_t>(n);
    }
    return done < bytes.size() ? ENOSPC : 0;
}

// Makes the rename itself survive a crash of the machine.
void SyncFolder(const std::filesystem::path& folder)
{
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// As many links on the way as open(2) follows.
constexpr int kMaxLinks = 40;

// The file a link names, link after link, as open(2) follows them: a link
// whose file does not exist yet names the file to be made, and the link
// stays.
int FollowLinks(std::filesystem::path& target)
{
    for (int links = 0;; ++links) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return 0;
        if (links == kMaxLinks)
            return ELOOP;
        std::error_code error;
        const std::filesystem::path next = std::filesystem::read_symlink(target, error);
        if (error)
            return error.value();
        target = target.parent_path() / next;  // an absolute link replaces the whole path
    }
}

// Only a regular file or nothing may stand where the file goes: a pipe, a
// socket or a device renamed over would be gone, and the bytes meant for
// it with it, in a file nobody reads. 0, or the error of the opens.
int ReplaceableError(const std::filesystem::path& target)
{
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0)
        return errno == ENOENT ? 0 : errno;
    return NotRegularError(info.st_mode);
}

} // namespace

bool IsReadOnlyFile(const std::string& nativePath)
{
    struct stat info {};
    if (nativePath.empty() || ::stat(nativePath.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return false;
    return !(info.st_mode & S_IWUSR) || ::access(nativePath.c_str(), W_OK) != 0;
}

int WriteFileAtomically(const std::string& nativePath, std::string_view bytes)
{
    std::filesystem::path target(nativePath);
    if (const int error = FollowLinks(target))
        return error;
    if (const int error = ReplaceableError(target))
        return error;
    if (IsReadOnlyFile(target.string()))
        return EACCES;
    const std::filesystem::path folder = target.parent_path();

    int fd = -1;
    std::filesystem::path temporary;
    while (fd < 0) {
        std::string name = ".";
        name += target.filename().string();
        name += ".tmp";
        name += std::to_string(::getpid());
        name += '-';
        name += std::to_string(g_temporaryCounter++);
        temporary = folder / name;
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return errno;
    }

    struct stat old {};
    int result = 0;
    if (::stat(target.c_str(), &old) == 0 && ::fchmod(fd, old.st_mode & 07777) != 0)
        result = errno;
    if (result == 0)
        result = WriteAll(fd, bytes);
    if (result == 0 && ::fsync(fd) != 0)
        result = errno;
    if (::close(fd) != 0 && result == 0)
        result = errno;
    if (result == 0) {
        std::function<void()> beforeReplace;
        {
            const std::lock_guard guard(g_beforeReplaceLock);
            beforeReplace.swap(g_beforeReplace);
        }
        if (beforeReplace)
            beforeReplace();
        // Looked at again just before the rename: something else may have
        // taken the file's place while the bytes were written.
        result = ReplaceableError(target);
    }
    if (result == 0 && ::rename(temporary.c_str(), target.c_str()) != 0)
        result = errno;
    if (result != 0) {
        ::unlink(temporary.c_str());
        return result;
    }
    SyncFolder(folder);
    return 0;
}

void testing::FailTemporaryFilesAfter(long long bytes) { g_failAfter = bytes; }

void testing::BeforeNextReplace(std::function<void()> action)
{
    const std::lock_guard guard(g_beforeReplaceLock);
    g_beforeReplace = std::move(action);
}

} // namespace platform::files
