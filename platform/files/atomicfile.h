#pragma once
// Replacing a file whole: the new bytes go to a temporary file in the same
// folder, which takes the old one's place only once it is complete, so a
// failure at any point leaves the old file as it was.
// Safe from any thread; two writers of one file leave one of the two versions.

#include <functional>
#include <string>
#include <string_view>

namespace platform::files {

// Writes the bytes to the native path; 0 on success, else the errno value of
// the failure (the old file, if any, is then untouched and no temporary file
// is left behind). A new file gets the usual permissions; a replaced one
// keeps its own, and its owner and group where this process may give them
// (root may; another user only a group of its own). A file with more than
// one name (hard links) is written where it stands, so that every name
// sees the new bytes: a failed write puts the old bytes back, but a crash
// part-way leaves it part new. A symbolic link is followed, not replaced,
// also when the file it names does not exist yet (which is then made).
// Only a regular file is replaced, as only one opens (regularfile.h): a
// folder gives EISDIR, a pipe, a socket or a device ENXIO, and it stays as
// it is, also when it takes the file's place while the bytes are written
// (on a file system that cannot swap two names in one step, some network
// ones, it is looked at just before the file is replaced instead). A
// read-only file (IsReadOnlyFile) is not replaced: EACCES.
int WriteFileAtomically(const std::string& nativePath, std::string_view bytes);

// Whether the file at the native path exists and may not be written: it has
// the read-only attribute (no write permission for its owner, which holds
// for every user, root too, as the attribute did), or this process may not
// write it. The folder's permissions alone would let a rename replace it.
bool IsReadOnlyFile(const std::string& nativePath);

namespace testing {
// Makes every later write fail after this many of its bytes, as a full
// disk would (ENOSPC); a negative count turns the failure off.
void FailTemporaryFilesAfter(long long bytes);
// Runs the action once, in the next write, after the last look at what
// stands where the file goes and just before the new bytes take its place:
// where another program may have put something else there meanwhile.
void BeforeNextReplace(std::function<void()> action);
// Makes every file system seem unable to swap two names in one step, as
// some network ones are; false gives the real answers back.
void SwapNamesUnsupported(bool unsupported);
} // namespace testing

} // namespace platform::files
