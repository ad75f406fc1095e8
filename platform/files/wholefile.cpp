/*
 * Reads a file to its end under a size limit. The path form opens the file and hands its
 * descriptor to the other form, which checks the reported size and then lets ReadAll check again
 * for each chunk; errors travel back as errno values.
 */
#include "wholefile.h"

#include "regularfile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::files {
namespace {

// Closes the descriptor however the read ends.
struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

int ReadAll(int fd, std::string& bytes, std::size_t maxBytes)
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return 0;
        // bytes never exceeds maxBytes, so the subtraction cannot wrap; with a limit of 100 and 90
        // held, a chunk of 11 is refused.
        if (static_cast<std::size_t>(n) > maxBytes - bytes.size())
            return EFBIG;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

} // namespace

int ReadWholeFile(const std::string& nativePath, std::string& bytes, std::size_t maxBytes)
{
    bytes.clear();
    const Descriptor file{OpenRegularFile(nativePath, O_RDONLY)};
    if (file.fd < 0)
        return errno;
    return ReadWholeFile(file.fd, bytes, maxBytes);
}

int ReadWholeFile(int fd, std::string& bytes, std::size_t maxBytes)
{
    bytes.clear();
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return errno;
    // An early refusal before anything is read; the file may still grow, which ReadAll catches.
    if (static_cast<unsigned long long>(info.st_size) > maxBytes)
        return EFBIG;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    const int error = ReadAll(fd, bytes, maxBytes);
    if (error != 0)
        bytes.clear();
    return error;
}

} // namespace platform::files
