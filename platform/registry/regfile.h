#pragma once
// One hive of the registry in memory, and its file in the REGEDIT4 text form
// ("REGEDIT4", then "[HKEY_...\key]" lines each followed by its values as
// "name"="text", "name"=dword:0000002a or "name"=hex:01,02; "@" names the
// default value). Text is kept as the system's CP932 bytes, as the original
// platform's editor wrote it.
// Not thread-safe: the registry serialises every use.

#include "platform/core/wintypes.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::registry {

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
    // In the order they were set: enumeration and the file keep it.
    std::vector<RegValue> values;
    // By folded name: enumeration and the file list subkeys in that order.
    std::map<std::string, std::unique_ptr<RegKey>> subkeys;

    RegValue* FindValue(std::string_view valueName);
    RegKey* FindSubkey(std::string_view keyName);
    RegKey& AddSubkey(std::string_view keyName);
};

struct RegParseResult {
    std::unique_ptr<RegKey> root;
    // On failure: the line and what is wrong with it.
    int errorLine = 0;
    std::string error;
};

// Reads a hive file whose keys all lie below rootName ("HKEY_LOCAL_MACHINE").
RegParseResult ParseRegFile(std::string_view text, std::string_view rootName);

// The file text of a hive: every key below the root, values in their order.
std::string FormatRegFile(const RegKey& root, std::string_view rootName);

// Splits a key path at its backslashes (never at a trail byte of a
// double-byte character); empty parts are dropped.
std::vector<std::string> SplitKeyPath(std::string_view path);

} // namespace platform::registry
