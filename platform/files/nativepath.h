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

// A stored path as written when it has a drive letter or a leading
// separator; a relative one joined to the stored folder given, as a
// setting relative to the file that holds it is meant.
std::string StoredPathFrom(std::string_view folder, std::string_view storedPath);

// A stored path as a person finds it on this machine, for the messages
// that name a file: its native path, made absolute, in CP932 like the rest
// of a message ("C:\KIV\Bookmark.txt" -> "/home/kiv/Bookmark.txt"). An
// address with its scheme ("http://...") stays as written, and so does a
// path whose drive the table does not map: there is nothing truer to show.
std::string ShownPath(std::string_view storedPath);

// The form in which the system writes a native path (UTF-8) into its lists
// and settings (CP932): inside the folder of a mapped drive, the drive
// letter and the rest with backslashes ("C:\KIV\cut"), the drive whose
// folder holds it most closely when several do; elsewhere the native path
// itself, which the file layer reads back as it is. Either form gives the
// native path again through NativePath.
std::string StoredPathOf(std::string_view nativePath);

// A name joined to a stored folder with the folder's own separator: "\"
// for a path in the system's form, "/" for a native one, so that a path
// written into a list never mixes the two.
std::string JoinStoredPath(std::string_view folder, std::string_view name);

} // namespace platform::files
