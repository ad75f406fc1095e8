#include "regularfile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::files {
namespace {

// The open(2) flags that fopen gives the mode.
int PosixFlagsOf(const char* mode)
{
    const bool update = std::strchr(mode, '+') != nullptr;
    switch (mode[0]) {
    case 'w': return (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
    case 'a': return (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    default: return update ? O_RDWR : O_RDONLY;
    }
}

} // namespace

int NotRegularError(mode_t mode)
{
    if (S_ISREG(mode))
        return 0;
    return S_ISDIR(mode) ? EISDIR : ENXIO;
}

int OpenRegularFile(const std::string& nativePath, int flags, mode_t mode)
{
    // Without blocking, a pipe opens at once (or fails with ENXIO when
    // opened to write with no reader) and can be looked at.
    const int fd = ::open(nativePath.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0)
        return -1;
    struct stat info {};
    int error = ::fstat(fd, &info) != 0 ? errno : NotRegularError(info.st_mode);
    if (error == 0) {
        const int status = ::fcntl(fd, F_GETFL);
        if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0)
            error = errno;
    }
    if (error == 0)
        return fd;
    ::close(fd);
    errno = error;
    return -1;
}

std::FILE* OpenRegularStream(const std::string& nativePath, const char* mode)
{
    const int fd = OpenRegularFile(nativePath, PosixFlagsOf(mode));
    if (fd < 0)
        return nullptr;
    std::FILE* stream = ::fdopen(fd, mode);
    if (!stream) {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return stream;
}

} // namespace platform::files
