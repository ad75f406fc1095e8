#pragma once
// Opening a file a person named. Only a regular file opens: a folder, a
// pipe, a socket or a device in its place is refused without waiting on it
// (opening a pipe to read waits for a writer, and reading a device may
// never end). The devices the program means to open, the modem's serial
// line, have their own opens.
// Safe from any thread.

#include <cstdio>
#include <string>
#include <sys/types.h>

namespace platform::files {

// The error a file of that kind (st_mode) gives where a person's file
// should be, to open or to replace: 0 for a regular file, EISDIR for a
// folder, ENXIO for any other kind (a pipe, a socket, a device; a link
// not followed).
int NotRegularError(mode_t mode);

// A blocking, close-on-exec descriptor of the regular file at the native
// path, opened with the open(2) flags and mode; -1 with errno set on
// failure: EISDIR for a folder, ENXIO for any other kind of file that is
// not a regular one.
int OpenRegularFile(const std::string& nativePath, int flags, mode_t mode = 0666);

// The same as a stream opened as fopen opens it with the mode ("rb",
// "wb", "a+b", ...); null with errno set on failure.
std::FILE* OpenRegularStream(const std::string& nativePath, const char* mode);

} // namespace platform::files
