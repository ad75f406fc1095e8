#pragma once
// A named pipe where a file should be, for the tests of opens that must
// not wait on one. Should an open wait on it after all, the pipe frees it
// once the tests' wait bound has passed, by opening its other end, and
// says so: the broken test then ends and fails instead of hanging.

#include "winsupport.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class NamedPipe {
public:
    explicit NamedPipe(std::filesystem::path path) : m_path(std::move(path))
    {
        m_bMade = ::mkfifo(m_path.c_str(), 0600) == 0;
        m_watch = std::thread([this] { Watch(); });
    }
    ~NamedPipe()
    {
        {
            const std::lock_guard guard(m_lock);
            m_bDone = true;
        }
        m_wake.notify_all();
        m_watch.join();
    }
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    bool Made() const { return m_bMade; }
    // Whether an open waited on the pipe until the bound.
    bool HadToFree() const
    {
        const std::lock_guard guard(m_lock);
        return m_bFreed;
    }
    // Still the pipe it was: nothing replaced it or wrote a file there.
    bool StillAPipe() const
    {
        struct stat info {};
        return ::lstat(m_path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
    }

private:
    void Watch()
    {
        std::unique_lock lock(m_lock);
        if (m_wake.wait_for(lock, std::chrono::milliseconds(wintest::kWaitBoundMs), [this] { return m_bDone; }))
            return;
        m_bFreed = true;
        // A reader held open frees an open waiting to write; a writer
        // opened and closed frees one waiting to read, whose reads then
        // end at once.
        const int reader = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        while (!m_bDone) {
            const int writer = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0)
                ::close(writer);
            m_wake.wait_for(lock, std::chrono::milliseconds(10), [this] { return m_bDone; });
        }
        if (reader >= 0)
            ::close(reader);
    }

    std::filesystem::path m_path;
    bool m_bMade = false;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_bDone = false;
    bool m_bFreed = false;
    std::thread m_watch;
};
