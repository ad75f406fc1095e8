/*
 * Makes a uniquely named folder on construction and deletes its tree on destruction, with m_path
 * empty whenever there is nothing to delete.
 */
#include "privatetempfolder.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace platform::files {

CPrivateTempFolder::CPrivateTempFolder()
{
    const char* shared = std::getenv("TMPDIR");
    std::string pattern = shared && *shared ? shared : "/tmp";
    if (!pattern.ends_with('/'))
        pattern += '/';
    pattern += "kiv-XXXXXX";
    // mkdtemp replaces the six X's in place, so it needs a writable, null-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // Made with mode 0700, and only where nothing stood under that name.
    if (::mkdtemp(name.data()))
        m_path = name.data();
    else
        m_error = errno;
}

CPrivateTempFolder::~CPrivateTempFolder()
{
    if (m_path.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace platform::files
