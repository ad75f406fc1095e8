/*
 * Puts definitions of the C library's open calls before the library's own and counts those that
 * name one watched file. Each wrapper hands its path to Note, then forwards the call to the next
 * definition of the same name and returns its result. FileOpenCount sets and clears the watched
 * path, which lives in globals under g_mutex, so one count can run at a time in the process.
 */
#include "fileopens.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include <dlfcn.h>
#include <fcntl.h>

namespace {

std::mutex g_mutex;
std::string g_counted;      // canonical; empty when nothing is counted
std::string g_countedName;  // its last part, to pass other files by cheaply
std::atomic<int> g_opens{0};
// Set while this thread is in Note: an open made by the path lookups there would otherwise come
// back and lock g_mutex a second time.
thread_local bool t_inside = false;

// Runs before the real call, so failed opens count too and errno is left as the real call sets it.
void Note(const char* path)
{
    if (!path || t_inside)
        return;
    t_inside = true;
    {
        const std::lock_guard lock(g_mutex);
        if (!g_counted.empty()) {
            const std::filesystem::path opened(path);
            std::error_code error;
            // With /t/a watched, /t/b fails on the name alone, while /u/a goes on to the full
            // comparison. A failed lookup gives an empty path, which matches nothing.
            if (opened.filename() == g_countedName &&
                std::filesystem::weakly_canonical(std::filesystem::absolute(opened), error).string() == g_counted)
                ++g_opens;
        }
    }
    t_inside = false;
}

template <typename Function>
Function Next(const char* name)
{
    // RTLD_NEXT skips this definition; a plain call by name would recurse.
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// The mode is there only when the flags create a file.
mode_t ModeOf(int flags, va_list arguments)
{
    // O_TMPFILE includes the O_DIRECTORY bit, so the whole mask is compared; a plain folder open
    // passes no mode to read.
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

} // namespace

FileOpenCount::FileOpenCount(const std::string& nativePath)
{
    const std::lock_guard lock(g_mutex);
    g_counted = std::filesystem::weakly_canonical(nativePath).string();
    // Taken from the path as given, before links are followed.
    g_countedName = std::filesystem::path(nativePath).filename().string();
    g_opens = 0;
}

FileOpenCount::~FileOpenCount()
{
    const std::lock_guard lock(g_mutex);
    // An empty path stops the counting.
    g_counted.clear();
}

int FileOpenCount::Opens() const { return g_opens; }

extern "C" {

int open(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    Note(path);
    static const auto next = Next<int (*)(const char*, int, ...)>("open");
    return next(path, flags, mode);
}

int open64(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    Note(path);
    static const auto next = Next<int (*)(const char*, int, ...)>("open64");
    return next(path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    Note(path);
    static const auto next = Next<int (*)(int, const char*, int, ...)>("openat");
    return next(folder, path, flags, mode);
}

int openat64(int folder, const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    Note(path);
    static const auto next = Next<int (*)(int, const char*, int, ...)>("openat64");
    return next(folder, path, flags, mode);
}

// What a build with checked library calls calls in place of open.
int __open_2(const char* path, int flags)
{
    Note(path);
    static const auto next = Next<int (*)(const char*, int)>("__open_2");
    return next(path, flags);
}

int __open64_2(const char* path, int flags)
{
    Note(path);
    static const auto next = Next<int (*)(const char*, int)>("__open64_2");
    return next(path, flags);
}

// Wrapped separately because the C library's streams don't reach the file through the exported
// open.
FILE* fopen(const char* path, const char* mode)
{
    Note(path);
    static const auto next = Next<FILE* (*)(const char*, const char*)>("fopen");
    return next(path, mode);
}

FILE* fopen64(const char* path, const char* mode)
{
    Note(path);
    static const auto next = Next<FILE* (*)(const char*, const char*)>("fopen64");
    return next(path, mode);
}

} // extern "C"
