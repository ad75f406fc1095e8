#include "atomicfile.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::files {
namespace {

std::atomic<long long> g_failAfter{-1};
std::atomic<unsigned> g_temporaryCounter{0};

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
    std::error_code error;
    if (std::filesystem::is_symlink(target, error)) {
        std::filesystem::path resolved = std::filesystem::canonical(target, error);
        if (!error)
            target = resolved;
    }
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

} // namespace platform::files
