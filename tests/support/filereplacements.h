#pragma once
// Counts, by name, the files of one folder that were put in place (renamed
// into it, as an atomic write ends) or written and closed there, from the
// time it is made. The kernel notes each event as the call that causes it
// returns, so what this process did is all there when Count is asked.

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>

class FileReplacements {
public:
    explicit FileReplacements(const std::filesystem::path& folder)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        EXPECT_GE(m_fd, 0) << std::strerror(errno);
        EXPECT_GE(::inotify_add_watch(m_fd, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE), 0)
            << folder << ": " << std::strerror(errno);
    }
    ~FileReplacements()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileReplacements(const FileReplacements&) = delete;
    FileReplacements& operator=(const FileReplacements&) = delete;

    // The files put in place so far, each with how many times.
    std::map<std::string, int> Counts()
    {
        alignas(inotify_event) char buffer[64 * (sizeof(inotify_event) + NAME_MAX + 1)];
        ssize_t length = 0;
        while (m_fd >= 0 && (length = ::read(m_fd, buffer, sizeof buffer)) > 0) {
            for (const char* at = buffer; at < buffer + length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                EXPECT_FALSE(event->mask & IN_Q_OVERFLOW) << "events were lost";
                if (event->len > 0)
                    ++m_counts[event->name];
                at += sizeof(inotify_event) + event->len;
            }
        }
        return m_counts;
    }

private:
    int m_fd;
    std::map<std::string, int> m_counts;
};
