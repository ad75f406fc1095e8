#include "nativepath.h"

#include "drives.h"
#include "pathparts.h"

#include "platform/text/cp932.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unordered_map>

namespace platform::files {
namespace {

bool HasDriveLetter(std::string_view path)
{
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// A drive letter ("C:\x", and "C:x" on that drive) or a leading separator.
bool IsRooted(std::string_view storedPath)
{
    return HasDriveLetter(storedPath) || storedPath.starts_with('\\') || storedPath.starts_with('/');
}

// "http:", "file:": a scheme of two letters or more, as a drive letter
// is one.
bool HasScheme(std::string_view text)
{
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon < 2)
        return false;
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    const auto schemeChar = [&](char c) {
        return letter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    };
    const std::string_view scheme = text.substr(0, colon);
    return letter(scheme.front()) && std::all_of(scheme.begin(), scheme.end(), schemeChar);
}

bool EqualWithoutCase(std::string_view a, std::string_view b)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

bool Exists(const std::filesystem::path& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

bool IsFolder(const std::filesystem::path& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Folders as written (native, absolute) with the folders of the disc they
// were found to be without regard to case: a paint opens many sheets of one
// folder, and looking the folder up afresh for each cost a seventh of a
// repaint. An entry is trusted while its folder stands: when a file is not
// found in it, the folder is checked and, gone or renamed, looked up again.
// Dropped whole when the drive table changes. Safe from any thread.
class CFolderCache {
public:
    std::optional<std::string> Find(const std::string& written)
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_folders.find(written);
        return found == m_folders.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    void Remember(const std::string& written, const std::string& resolved)
    {
        const std::lock_guard lock(m_mutex);
        // Bounded: a long session visits only so many folders.
        if (m_folders.size() >= kMaxFolders)
            m_folders.clear();
        m_folders[written] = resolved;
    }
    void Forget(const std::string& written)
    {
        const std::lock_guard lock(m_mutex);
        m_folders.erase(written);
    }
    void KeepForDriveTable(unsigned long long version)
    {
        const std::lock_guard lock(m_mutex);
        if (version != m_tableVersion)
            m_folders.clear();
        m_tableVersion = version;
    }

private:
    static constexpr size_t kMaxFolders = 4096;

    std::mutex m_mutex;
    std::unordered_map<std::string, std::string> m_folders;
    unsigned long long m_tableVersion = 0;
};

CFolderCache& FolderCache()
{
    static CFolderCache cache;
    return cache;
}

// The entry of the folder whose name matches without regard to case; the
// first in name order when several do, so the choice is always the same.
std::string FindWithoutCase(const std::filesystem::path& folder, const std::string& name)
{
    std::string best;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? "." : folder, error)) {
        std::string candidate = entry.path().filename().string();
        if (EqualWithoutCase(candidate, name) && (best.empty() || candidate < best))
            best = std::move(candidate);
    }
    return best;
}

// The name in the folder, looked up without regard to case when it does
// not exist as written.
std::filesystem::path InFolder(const std::filesystem::path& folder, const std::filesystem::path& name)
{
    std::filesystem::path path = folder / name;
    if (Exists(path))
        return path;
    const std::string found = FindWithoutCase(folder, name.string());
    return found.empty() ? path : folder / found;
}

std::string ResolveCase(const std::string& path)
{
    if (path.empty() || Exists(path))
        return path;
    const std::filesystem::path whole(path);
    const std::string writtenFolder = whole.parent_path().string();
    if (const std::optional<std::string> folder = FolderCache().Find(writtenFolder)) {
        const std::filesystem::path cached = std::filesystem::path(*folder) / whole.filename();
        if (Exists(cached))
            return cached.string();
        // A miss: the file may be missing, or named in another case, or the
        // folder gone.
        if (IsFolder(*folder))
            return InFolder(*folder, whole.filename()).string();
        FolderCache().Forget(writtenFolder);
    }
    const std::filesystem::path relative = whole.relative_path();
    std::filesystem::path resolved = whole.root_path();
    bool matching = true;
    for (auto part = relative.begin(); part != relative.end(); ++part) {
        if (matching && whole.is_absolute() && std::next(part) == relative.end())
            FolderCache().Remember(writtenFolder, resolved.string());
        const std::string name = part->string();
        std::filesystem::path next = resolved / *part;
        if (matching && !name.empty() && name != "." && name != ".." && !Exists(next)) {
            const std::string found = FindWithoutCase(resolved, name);
            if (found.empty())
                matching = false;
            else
                next = resolved / found;
        }
        resolved = std::move(next);
    }
    return resolved.string();
}

} // namespace

std::string NativePath(std::string_view storedPath)
{
    std::string path = text::Cp932ToUtf8(storedPath);
    std::replace(path.begin(), path.end(), '\\', '/');
    if (HasDriveLetter(path)) {
        const std::optional<MappedDrive> drive = FindMappedDrive(path[0]);
        if (!drive)
            return {};
        FolderCache().KeepForDriveTable(drive->tableVersion);
        const size_t restStart = path.find_first_not_of('/', 2);
        std::string mapped = drive->folder;
        if (mapped.empty() || mapped.back() != '/')
            mapped += '/';
        if (restStart != std::string::npos)
            mapped += path.substr(restStart);
        path = std::move(mapped);
    }
    return ResolveCase(path);
}

std::string FullStoredPath(std::string_view storedPath)
{
    if (IsRooted(storedPath))
        return std::string(storedPath);
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(NativePath(storedPath), error);
    return error ? std::string(storedPath) : text::Utf8ToCp932(absolute.lexically_normal().string());
}

std::string StoredPathFrom(std::string_view folder, std::string_view storedPath)
{
    return storedPath.empty() || IsRooted(storedPath) ? std::string(storedPath) : JoinStoredPath(folder, storedPath);
}

std::string ShownPath(std::string_view storedPath)
{
    if (storedPath.empty() || HasScheme(storedPath))
        return std::string(storedPath);
    const std::string native = NativePath(FullStoredPath(storedPath));
    return native.empty() ? std::string(storedPath) : text::Utf8ToCp932(native);
}

std::string StoredPathOf(std::string_view nativePath)
{
    const std::string path = std::filesystem::path(nativePath).lexically_normal().string();
    std::optional<char> letter;
    size_t folderLength = 0;
    for (char candidate = 'A'; candidate <= 'Z'; ++candidate) {
        const std::optional<MappedDrive> drive = FindMappedDrive(candidate);
        if (!drive || drive->folder.empty() || drive->folder.front() != '/')
            continue;
        std::string folder = std::filesystem::path(drive->folder).lexically_normal().string();
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        const bool inside = path == folder || folder == "/" || path.starts_with(folder + '/');
        if (inside && (!letter || folder.size() > folderLength)) {
            letter = candidate;
            folderLength = folder == "/" ? 0 : folder.size();
        }
    }
    if (!letter)
        return text::Utf8ToCp932(path);
    const size_t start = path.find_first_not_of('/', folderLength);
    std::string rest = start == std::string::npos ? std::string() : path.substr(start);
    std::replace(rest.begin(), rest.end(), '/', '\\');
    return std::string{*letter, ':', '\\'} + text::Utf8ToCp932(rest);
}

std::string JoinStoredPath(std::string_view folder, std::string_view name)
{
    const char separator = folder.starts_with('/') ? '/' : '\\';
    std::string joined(folder);
    if (!joined.empty() && !EndsInSeparator(joined))
        joined += separator;
    return joined.append(name);
}

} // namespace platform::files
