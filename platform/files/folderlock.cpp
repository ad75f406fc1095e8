/*
 * Opens the folder and waits in flock, keeping the descriptor as the sign of a held lock.
 */
#include "folderlock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform::files {

CFolderLock::CFolderLock(const std::string& nativeFolder)
    : m_fd(::open(nativeFolder.empty() ? "." : nativeFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (m_fd < 0)
        return;
    int result;
    // A signal can interrupt the wait, so it starts again.
    do
        result = ::flock(m_fd, LOCK_EX);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(m_fd);
        // Keeps the destructor from closing a descriptor number that may be in use again.
        m_fd = -1;
    }
}

CFolderLock::~CFolderLock()
{
    // Closing the folder releases the lock.
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace platform::files
