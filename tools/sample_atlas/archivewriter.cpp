/*
 * Makes a stored path such as K:\SAMPLE lead to a native folder, then has the book read and its
 * archive written through that path. CStoredRootDrive sets this up in its constructor and undoes
 * it in its destructor, so it must outlive every use of a stored path. It works through
 * KIV_REGISTRY, which holds for the whole process.
 */
#include "archivewriter.h"

#include "bookwriter.h"
#include "foundation/contentssettings.h"
#include "foundation/kivbook.h"
#include "foundation/kivbookarchivefile.h"
#include "foundation/kivbookcatalog.h"
#include "platform/core/exceptions.h"
#include "platform/text/cp932.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <unistd.h>

namespace {

// For its life, the stored root ("K:\SAMPLE") names the native folder: the
// drive is a scratch folder in which the root's path is a link to the folder.
class CStoredRootDrive {
public:
    CStoredRootDrive(const std::string& folder, const std::string& storedRoot)
        : m_scratch(std::filesystem::temp_directory_path() / ("kiv-sample-atlas-drive-" + std::to_string(::getpid())))
    {
        // Comes first because the loop below starts after the two characters of the drive, and the
        // same two name the drive in the registry file.
        if (storedRoot.size() < 2 || storedRoot[1] != ':')
            throw std::runtime_error("the stored root " + storedRoot + " names no drive");
        // Leftovers of an earlier process with the same id would make the creation of the link
        // fail.
        std::filesystem::remove_all(m_scratch);
        const std::filesystem::path drive = m_scratch / "drive";
        std::filesystem::path link = drive;
        for (size_t start = 2; start < storedRoot.size();) {
            // For "K:\SAMPLE" the first part, from 2 to 2, is empty and skipped; the second, from
            // 3 to 9, is SAMPLE. With no backslash left, the size ends the last part.
            const size_t end = std::min(storedRoot.find('\\', start), storedRoot.size());
            if (end > start)
                link /= storedRoot.substr(start, end - start);
            start = end + 1;
        }
        std::filesystem::create_directories(link.parent_path());
        // The path is made absolute because a relative link target would be looked up from the
        // link's own folder.
        std::filesystem::create_directory_symlink(std::filesystem::absolute(folder), link);

        const std::filesystem::path registry = m_scratch / "registry";
        std::filesystem::create_directories(registry);
        std::ofstream(registry / "HKEY_LOCAL_MACHINE.reg", std::ios::binary)
            << "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\Drives]\r\n\"" << storedRoot.substr(0, 2)
            << "\"=\"fixed|" << platform::text::Utf8ToCp932(drive.string()) << "\"\r\n";
        // Copied before setenv, which may invalidate the pointer. An unset variable stays apart
        // from an empty one, so that the destructor can unset it again.
        if (const char* previous = std::getenv("KIV_REGISTRY"))
            m_previous = previous;
        ::setenv("KIV_REGISTRY", registry.c_str(), 1);
    }
    ~CStoredRootDrive()
    {
        if (m_previous)
            ::setenv("KIV_REGISTRY", m_previous->c_str(), 1);
        else
            ::unsetenv("KIV_REGISTRY");
        std::error_code ignored;
        // Removes the link itself and not the book's folder behind it. The error code keeps a
        // failure from throwing out of the destructor.
        std::filesystem::remove_all(m_scratch, ignored);
    }
    CStoredRootDrive(const CStoredRootDrive&) = delete;
    CStoredRootDrive& operator=(const CStoredRootDrive&) = delete;

private:
    std::filesystem::path m_scratch;
    std::optional<std::string> m_previous;
};

} // namespace

void WriteBookArchive(const std::string& folder, const std::string& storedRoot)
{
    // Declared before the settings and the book, so that it is destroyed after them.
    const CStoredRootDrive drive(folder, storedRoot);
    const std::string iniPath = storedRoot + "\\" + kBookIniFile;
    const std::string archivePath = storedRoot + "\\" + kArchiveFile;
    try {
        const CContentsSettings contents(iniPath.c_str());
        CKivBook book(contents, nullptr);
        // Calls the overload that takes a book, not this function again.
        if (!::WriteBookArchive(book, archivePath.c_str()))
            throw std::runtime_error(folder + "/" + kArchiveFile + ": cannot be written");
    } catch (const CException& error) {
        throw std::runtime_error(folder + ": the system cannot read the book: " + error.what());
    }
}
