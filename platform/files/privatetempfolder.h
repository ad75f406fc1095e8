#pragma once
// A folder of the process's own inside the shared temporary folder
// ($TMPDIR when set, else /tmp, as Qt's temporary path reads it), for
// files that live only while a piece of work runs. Every user may write
// into the shared folder, so a file there under a fixed or guessable name
// may already be another user's link to one of this user's files, or a
// pipe: the folder is made fresh under a name nobody can have taken first
// (mkdtemp), and only its owner may enter it, so nothing but the process
// puts anything under the names it writes there. The object removes the
// folder with everything in it when it goes; a link inside is removed,
// never followed.
// One thread at a time per object.

#include <string>

namespace platform::files {

class CPrivateTempFolder {
public:
    // Makes the folder; Made() tells whether it could be.
    CPrivateTempFolder();
    ~CPrivateTempFolder();
    CPrivateTempFolder(const CPrivateTempFolder&) = delete;
    CPrivateTempFolder& operator=(const CPrivateTempFolder&) = delete;

    bool Made() const { return !m_path.empty(); }
    // The errno value of the failure when it could not be made, else 0.
    int Error() const { return m_error; }
    // The folder's native path, without a closing "/"; empty when it could
    // not be made.
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    int m_error = 0;
};

} // namespace platform::files
