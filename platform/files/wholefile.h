#pragma once
// Reading a small file whole (a profile, a registry hive) without letting a
// folder or a pipe in its place, a refused read or a runaway size become
// anything but an error number for the caller to report.
// Safe from any thread.

#include <cstddef>
#include <limits>
#include <string>

namespace platform::files {

// Reads the file at the native path into bytes; 0 on success, else the
// errno value of the failure: ENOENT when it is missing, EISDIR for a
// folder, ENXIO for a pipe, a socket or a device (regularfile.h), EACCES
// when it may not be read, EFBIG when it holds more than maxBytes. On
// failure bytes is left empty.
int ReadWholeFile(const std::string& nativePath, std::string& bytes,
                  std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// The same from a descriptor already open, from where it stands to the end.
int ReadWholeFile(int fd, std::string& bytes, std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

} // namespace platform::files
