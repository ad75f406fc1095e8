#include "nativepath.h"

#include "platform/text/cp932.h"

#include <filesystem>
#include <system_error>

namespace platform::files {

std::string NativePath(std::string_view storedPath) { return text::Cp932ToUtf8(storedPath); }

std::string FullStoredPath(std::string_view storedPath)
{
    std::filesystem::path native(NativePath(storedPath));
    if (native.is_absolute())
        return std::string(storedPath);
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(native, error);
    return error ? std::string(storedPath) : text::Utf8ToCp932(absolute.lexically_normal().string());
}

} // namespace platform::files
