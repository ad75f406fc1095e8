/*
 * Reads the whole source into memory before the target is touched, then leaves the replacing to
 * WriteFileAtomically.
 */
#include "copyfile.h"

#include "atomicfile.h"
#include "nativepath.h"
#include "wholefile.h"

#include <sys/stat.h>
#include <unistd.h>

BOOL CopyFile(LPCTSTR existingFileName, LPCTSTR newFileName, BOOL failIfExists)
{
    if (!existingFileName || !newFileName)
        return FALSE;
    const std::string source = platform::files::NativePath(existingFileName);
    const std::string target = platform::files::NativePath(newFileName);
    if (source.empty() || target.empty() || (failIfExists && ::access(target.c_str(), F_OK) == 0))
        return FALSE;
    std::string bytes;
    if (platform::files::ReadWholeFile(source, bytes) != 0 ||
        platform::files::WriteFileAtomically(target, bytes) != 0)
        return FALSE;
    // A read-only target has already failed with EACCES above, so this serves a new file whose
    // umask took the owner's write bit. A failed chmod does not fail the copy.
    struct stat status {};
    if (::stat(target.c_str(), &status) == 0 && !(status.st_mode & S_IWUSR))
        ::chmod(target.c_str(), status.st_mode | S_IWUSR);
    return TRUE;
}
