#include "nativepath.h"

#include "drives.h"

#include "platform/text/cp932.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace platform::files {
namespace {

bool HasDriveLetter(std::string_view path)
{
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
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

std::string ResolveCase(const std::string& path)
{
    if (path.empty() || Exists(path))
        return path;
    const std::filesystem::path whole(path);
    std::filesystem::path resolved = whole.root_path();
    bool matching = true;
    for (const std::filesystem::path& part : whole.relative_path()) {
        const std::string name = part.string();
        std::filesystem::path next = resolved / part;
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
    if (HasDriveLetter(storedPath) || storedPath.starts_with('\\') || storedPath.starts_with('/'))
        return std::string(storedPath);
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(NativePath(storedPath), error);
    return error ? std::string(storedPath) : text::Utf8ToCp932(absolute.lexically_normal().string());
}

} // namespace platform::files
