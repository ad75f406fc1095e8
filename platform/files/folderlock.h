#pragma once
// An exclusive lock on a folder between processes, held while the object
// lives: a program that reads a file of the folder, changes it and puts the
// new version in place holds it throughout, so that two programs changing
// one file each keep the other's change. The lock is taken on the folder
// itself (flock), so no lock file joins the user's files, and a replaced
// file cannot slip out from under it. Advisory, and best effort: a folder
// that cannot be opened or locked (a file system without locks) is left
// unlocked. Two objects on one folder exclude each other even in one
// process, so a thread must never hold two on the same folder.
// One thread at a time per object.

#include <string>

namespace platform::files {

class CFolderLock {
public:
    // Waits until the folder (a native path) is free.
    explicit CFolderLock(const std::string& nativeFolder);
    ~CFolderLock();
    CFolderLock(const CFolderLock&) = delete;
    CFolderLock& operator=(const CFolderLock&) = delete;

private:
    int m_fd = -1;
};

} // namespace platform::files
