#pragma once
// Stored paths (CP932 text, as the system keeps them) to the native paths
// the operating system takes.

#include <string>
#include <string_view>

namespace platform::files {

// The native (UTF-8) path for a stored path.
std::string NativePath(std::string_view storedPath);

// A stored path made absolute, in the form it was given: a relative path is
// taken from the current directory.
std::string FullStoredPath(std::string_view storedPath);

} // namespace platform::files
