#pragma once
// Waiting until a file's last change lies before the clock's current tick,
// as the file system stamps changes: from then on a further change to it is
// stamped later, and a reader that keeps what it read by the file's times
// can tell. A user's start finds its files so.

#include <chrono>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <time.h>

inline bool ChangedBeforeThisTick(const std::string& path)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 &&
           (info.st_ctim.tv_sec < now.tv_sec || (info.st_ctim.tv_sec == now.tv_sec && info.st_ctim.tv_nsec < now.tv_nsec));
}

// False when the clock never passed the change (a bound that only ends a
// broken test).
inline bool WaitUntilChangedBeforeThisTick(const std::string& path)
{
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!ChangedBeforeThisTick(path)) {
        if (std::chrono::steady_clock::now() > bound)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
