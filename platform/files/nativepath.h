#pragma once
// Stored paths (CP932 text, as the system keeps them, often in Windows form
// such as "C:\KIV\DATA\x.blr") to the native paths the operating system takes.
// Safe from any thread.

#include <string>
#include <string_view>

namespace platform::files {

// The native (UTF-8) path for a stored path: backslashes become slashes, a
// drive letter becomes its folder from the drive table (drives.h), and a
// name that does not exist as written is looked up without regard to case,
// part by part (map books were written on a case-insensitive system). The
// parts that match nothing stay as written, so a missing file stays missing.
// Empty when the path names a drive that the table does not map.
std::string NativePath(std::string_view storedPath);

// A stored path made absolute, in the form it was given: a path with a
// drive letter or a leading separator is kept as it is; a relative path is
// taken from the current directory.
std::string FullStoredPath(std::string_view storedPath);

} // namespace platform::files
