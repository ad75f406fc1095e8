#pragma once
// Replacing a file whole: the new bytes go to a temporary file in the same
// folder, which is renamed over the old one only once it is complete, so a
// failure at any point leaves the old file as it was.
// Safe from any thread; two writers of one file leave one of the two versions.

#include <functional>
#include <string>
#include <string_view>

namespace platform::files {

// Writes the bytes to the native path; 0 on success, else the errno value of
// the failure (the old file, if any, is then untouched and no temporary file
// is left behind). A new file gets the usual permissions, a replaced one
// keeps its own; a symbolic link is followed, not replaced, also when the
// file it names does not exist yet (which is then made). Only a regular
// file is replaced, as only one opens (regularfile.h): a folder gives
// EISDIR, a pipe, a socket or a device ENXIO, and it stays as it is. A
// read-only file (IsReadOnlyFile) is not replaced: EACCES.
int WriteFileAtomically(const std::string& nativePath, std::string_view bytes);

// Whether the file at the native path exists and may not be written: it has
// the read-only attribute (no write permission for its owner, which holds
// for every user, root too, as the attribute did), or this process may not
// write it. The folder's permissions alone would let a rename replace it.
bool IsReadOnlyFile(const std::string& nativePath);

namespace testing {
// Makes every later temporary file fail after this many bytes, as a full
// disk would (ENOSPC); a negative count turns the failure off.
void FailTemporaryFilesAfter(long long bytes);
// Runs the action once, in the next write, when its temporary file is
// complete and about to take the file's place: where another program may
// have put something else there meanwhile.
void BeforeNextReplace(std::function<void()> action);
} // namespace testing

} // namespace platform::files
