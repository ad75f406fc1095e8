#include "atomicfile.h"

#include "regularfile.h"
#include "wholefile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::files {
namespace {

std::atomic<long long> g_failAfter{-1};
std::atomic<bool> g_swapUnsupported{false};
std::atomic<unsigned> g_temporaryCounter{0};
std::mutex g_beforeReplaceLock;
std::function<void()> g_beforeReplace;

// Writes everything from where the descriptor stands.
int WriteAll(int fd, std::string_view bytes)
{
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        done += static_cast<size_t>(n);
    }
    return 0;
}

// Writes the saved bytes, as far as the simulated full disk allows.
int WriteSaved(int fd, std::string_view bytes)
{
    const long long failAfter = g_failAfter.load();
    if (failAfter < 0 || static_cast<unsigned long long>(failAfter) >= bytes.size())
        return WriteAll(fd, bytes);
    const int error = WriteAll(fd, bytes.substr(0, static_cast<size_t>(failAfter)));
    return error != 0 ? error : ENOSPC;
}

void RunBeforeReplace()
{
    std::function<void()> beforeReplace;
    {
        const std::lock_guard guard(g_beforeReplaceLock);
        beforeReplace.swap(g_beforeReplace);
    }
    if (beforeReplace)
        beforeReplace();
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
// socket or a device replaced would be gone, and the bytes meant for it
// with it, in a file nobody reads. 0, or the error of the opens.
int ReplaceableError(const std::filesystem::path& target)
{
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0)
        return errno == ENOENT ? 0 : errno;
    return NotRegularError(info.st_mode);
}

// The new file stands for the old one: it gets its owner and group where
// this process may give them, and then its permissions, as a change of
// owner clears the set-id bits. Where the owner may not be given (another
// user saves into a shared folder) the group may still be one of the
// saver's; an owner unknown here (another user namespace's) stays too.
int TakeOverOwnerAndMode(int fd, const struct stat& old)
{
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0 &&
        errno != EPERM && errno != EINVAL)
        return errno;
    return ::fchmod(fd, old.st_mode & 07777) != 0 ? errno : 0;
}

// A file with more than one name is written where it stands, since a new
// file put in its place would carry one of the names only. The old bytes
// are kept meanwhile: a failed write puts them back, which needs no room
// the file did not have. What cannot be had this way is a crash part-way
// (the file is then part new) and readers meanwhile seeing it so.
int WriteInPlace(const std::filesystem::path& target, std::string_view bytes)
{
    RunBeforeReplace();
    // Whatever has taken the file's place meanwhile is refused, a link too.
    const int fd = OpenRegularFile(target, O_RDWR | O_NOFOLLOW);
    if (fd < 0)
        return errno;
    std::string old;
    int result = ReadWholeFile(fd, old);
    if (result == 0) {
        if (::lseek(fd, 0, SEEK_SET) != 0)
            result = errno;
        if (result == 0)
            result = WriteSaved(fd, bytes);
        if (result == 0 && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0)
            result = errno;
        if (result == 0 && ::fsync(fd) != 0)
            result = errno;
        if (result != 0 && ::lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, old) == 0 &&
            ::ftruncate(fd, static_cast<off_t>(old.size())) == 0)
            ::fsync(fd);
    }
    if (::close(fd) != 0 && result == 0)
        result = errno;
    return result;
}

// renameat2 as the file system answers it.
int RenameWith(const std::filesystem::path& from, const std::filesystem::path& to, unsigned flags)
{
    if (g_swapUnsupported) {
        errno = EINVAL;
        return -1;
    }
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags);
}

bool SwapUnsupported(int error) { return error == EINVAL || error == ENOSYS; }

int Discard(const std::filesystem::path& temporary, int error)
{
    ::unlink(temporary.c_str());
    return error;
}

// After the two names were swapped: the old file, now under the temporary
// name, goes; anything else goes back where it stood.
int SwapBackUnlessRegular(const std::filesystem::path& temporary, const std::filesystem::path& target)
{
    struct stat out {};
    if (::lstat(temporary.c_str(), &out) != 0)
        return 0;  // someone took the old file away meanwhile
    const int error = NotRegularError(out.st_mode);
    if (error == 0)
        return Discard(temporary, 0);
    // Should the swap back fail, the new file is left where the file goes
    // and the other thing under the temporary name, removed by no one.
    if (RenameWith(temporary, target, RENAME_EXCHANGE) == 0)
        ::unlink(temporary.c_str());
    return error;
}

// Where the file system cannot swap names, the last look comes just
// before the rename, and a moment between the two stays open.
int RenameAfterLook(const std::filesystem::path& temporary, const std::filesystem::path& target)
{
    if (const int error = ReplaceableError(target))
        return Discard(temporary, error);
    return ::rename(temporary.c_str(), target.c_str()) != 0 ? Discard(temporary, errno) : 0;
}

// Rounds of a name that something else keeps taking and leaving.
constexpr int kPlaceAttempts = 8;

// Puts the complete temporary file where the file goes, in one step with
// what stands there, so that a pipe, a socket, a device or a folder that
// took the file's place after the last look is never lost: what came out
// is looked at and, if it is not a regular file, swapped back. A name
// still free is taken only while free. Removes the temporary file
// whatever the outcome.
int PutInPlace(const std::filesystem::path& temporary, const std::filesystem::path& target)
{
    RunBeforeReplace();
    for (int attempt = 0; attempt < kPlaceAttempts; ++attempt) {
        if (RenameWith(temporary, target, RENAME_EXCHANGE) == 0)
            return SwapBackUnlessRegular(temporary, target);
        if (SwapUnsupported(errno))
            return RenameAfterLook(temporary, target);
        if (errno != ENOENT)
            return Discard(temporary, errno);
        if (RenameWith(temporary, target, RENAME_NOREPLACE) == 0)
            return 0;
        if (SwapUnsupported(errno))
            return RenameAfterLook(temporary, target);
        if (errno != EEXIST)
            return Discard(temporary, errno);
    }
    return Discard(temporary, EBUSY);
}

// A new temporary file beside the target, so that the rename stays in one
// file system; -1 with errno set on failure. Its name is short, whatever
// the target's: one made from the target's name could pass the longest name
// the folder allows, and every name the folder holds must be savable.
// Hidden, so that what lists the folder passes it by.
int MakeTemporary(const std::filesystem::path& target, std::filesystem::path& temporary)
{
    for (;;) {
        std::string name = ".kiv";
        name += std::to_string(::getpid());
        name += '-';
        name += std::to_string(g_temporaryCounter++);
        name += ".tmp";
        temporary = target.parent_path() / name;
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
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
    struct stat old {};
    const bool exists = ::lstat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        return errno;
    if (const int error = exists ? NotRegularError(old.st_mode) : 0)
        return error;
    if (IsReadOnlyFile(target.string()))
        return EACCES;
    if (exists && old.st_nlink > 1)
        return WriteInPlace(target, bytes);

    std::filesystem::path temporary;
    const int fd = MakeTemporary(target, temporary);
    if (fd < 0)
        return errno;
    int result = exists ? TakeOverOwnerAndMode(fd, old) : 0;
    if (result == 0)
        result = WriteSaved(fd, bytes);
    if (result == 0 && ::fsync(fd) != 0)
        result = errno;
    if (::close(fd) != 0 && result == 0)
        result = errno;
    if (result != 0)
        return Discard(temporary, result);
    result = PutInPlace(temporary, target);
    if (result == 0)
        SyncFolder(target.parent_path());
    return result;
}

void testing::FailTemporaryFilesAfter(long long bytes) { g_failAfter = bytes; }

void testing::BeforeNextReplace(std::function<void()> action)
{
    const std::lock_guard guard(g_beforeReplaceLock);
    g_beforeReplace = std::move(action);
}

void testing::SwapNamesUnsupported(bool unsupported) { g_swapUnsupported = unsupported; }

} // namespace platform::files
