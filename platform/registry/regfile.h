#pragma once
// One hive of the registry in memory, and its file in the REGEDIT4 text form
// ("REGEDIT4", then "[HKEY_...\key]" lines each followed by its values as
// "name"="text", "name"=dword:0000002a or "name"=hex:01,02; "@" names the
// default value). Text is kept as the system's CP932 bytes, as the original
// platform's editor wrote it.
// Not thread-safe: the registry serialises every use.

#include "platform/core/wintypes.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::registry {

// What a hive may hold, in memory and in its file alike, so that what the
// registry writes it can always read again, and a damaged or hostile file
// is refused before it costs more than its own size: keys at most 64
// levels below the hive, key names of at most 255 bytes (each key's line
// names its whole path, so deep or long paths would multiply a file's size
// when written), values of at most 1 MiB, files of at most 16 MiB.
inline constexpr std::size_t kMaxKeyDepth = 64;
inline constexpr std::size_t kMaxKeyNameBytes = 255;
inline constexpr std::size_t kMaxValueBytes = std::size_t{1} << 20;
inline constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

struct RegValue {
    std::string name;
    DWORD type = 0;
    // A string is kept without its terminating zero.
    std::vector<BYTE> data;
};

// Names compare without regard to case (ASCII letters, never inside a
// double-byte character) and keep the case they were created with.
std::string FoldName(std::string_view name);

struct RegKey {
    std::string name;
    // By folded name: enumeration and the file list subkeys in that order.
    std::map<std::string, std::unique_ptr<RegKey>> subkeys;

    // In the order they were first set: enumeration and the file keep it.
    const std::vector<RegValue>& Values() const { return m_values; }
    RegValue* FindValue(std::string_view valueName);
    // Replaces the value of the same name, or adds it at the end.
    void SetValue(RegValue value);
    bool DeleteValue(std::string_view valueName);

    RegKey* FindSubkey(std::string_view keyName);
    RegKey& AddSubkey(std::string_view keyName);

private:
    std::vector<RegValue> m_values;
    // Each value's place in m_values by folded name, so that a key of many
    // values is read and written in linear time.
    std::unordered_map<std::string, std::size_t> m_valueIndex;
};

struct RegParseResult {
    std::unique_ptr<RegKey> root;
    // On failure: the line and what is wrong with it.
    int errorLine = 0;
    std::string error;
};

// Reads a hive file whose keys all lie below rootName ("HKEY_LOCAL_MACHINE");
// a key or value beyond the limits above is an error of its line.
RegParseResult ParseRegFile(std::string_view text, std::string_view rootName);

// The file text of a hive: every key below the root, values in their order;
// none when it would be longer than kMaxFileBytes.
std::optional<std::string> FormatRegFile(const RegKey& root, std::string_view rootName);

// Splits a key path at its backslashes (never at a trail byte of a
// double-byte character); empty parts are dropped.
std::vector<std::string> SplitKeyPath(std::string_view path);

} // namespace platform::registry
