#pragma once
// String keys and values below HKEY_CLASSES_ROOT, as class registration and
// class lookup use them. Texts are CP932, as the registry keeps them.

#include <optional>
#include <string>

namespace platform::com {

// The key's default value (name null) or a named value; the key and those
// above it are created when missing.
bool SetClassesString(const std::string& subKey, const char* name, const std::string& value);
bool CreateClassesKey(const std::string& subKey);
// Nothing when the key or the string value is missing.
std::optional<std::string> QueryClassesString(const std::string& subKey, const char* name = nullptr);
// The key with everything below it; a missing key is no failure.
bool DeleteClassesTree(const std::string& subKey);

} // namespace platform::com
