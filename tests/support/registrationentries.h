#pragma once
// What a control module's self-registration writes below
// HKEY_CLASSES_ROOT, spelled out entry by entry for the tests of control
// modules, and the keys the registry holds, read directly.

#include "support/controlmodule.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

struct RegistryEntry {
    std::string key;
    const char* name;  // null for the key's default value
    std::string value;
};

// The type library of the module file at that version ("1.0").
inline void AddTypeLibEntries(std::vector<RegistryEntry>& entries, REFGUID tlid, const std::string& version,
                              const std::string& description, const std::string& module)
{
    const std::string key = "TypeLib\\" + platform::com::GuidToString(tlid) + "\\" + version;
    entries.insert(entries.end(), {
        {key, nullptr, description},
        {key + "\\0\\linux", nullptr, module},
        {key + "\\FLAGS", nullptr, "0"},
        {key + "\\HELPDIR", nullptr, std::filesystem::path(module).parent_path().string()},
    });
}

// A control's class with the ProgIDs that name it.
inline void AddControlEntries(std::vector<RegistryEntry>& entries, REFCLSID clsid, const std::string& progID,
                              const std::string& name, const char* bitmap, const std::string& module, REFGUID tlid,
                              const std::string& version)
{
    const std::string key = ClassKey(clsid);
    const std::string independent = progID.substr(0, progID.rfind('.'));
    const std::string clsidText = platform::com::GuidToString(clsid);
    entries.insert(entries.end(), {
        {key, nullptr, name},
        {key + "\\InprocServer32", nullptr, module},
        {key + "\\InprocServer32", "ThreadingModel", "Apartment"},
        {key + "\\ProgID", nullptr, progID},
        {key + "\\VersionIndependentProgID", nullptr, independent},
        {key + "\\Control", nullptr, "<no value>"},
        {key + "\\ToolboxBitmap32", nullptr, module + ", " + bitmap},
        {key + "\\MiscStatus", nullptr, "0"},
        {key + "\\MiscStatus\\1", nullptr, "131473"},  // 0x20191
        {key + "\\TypeLib", nullptr, platform::com::GuidToString(tlid)},
        {key + "\\Version", nullptr, version},
        {progID, nullptr, name},
        {progID + "\\CLSID", nullptr, clsidText},
        {independent, nullptr, name},
        {independent + "\\CLSID", nullptr, clsidText},
        {independent + "\\CurVer", nullptr, progID},
    });
}

// A property page's class: its name and server, and no ProgID.
inline void AddPageEntries(std::vector<RegistryEntry>& entries, REFCLSID clsid, const std::string& name,
                           const std::string& module)
{
    const std::string key = ClassKey(clsid);
    entries.insert(entries.end(), {
        {key, nullptr, name},
        {key + "\\InprocServer32", nullptr, module},
        {key + "\\InprocServer32", "ThreadingModel", "Apartment"},
    });
}

inline void ExpectEntries(const std::vector<RegistryEntry>& entries)
{
    for (const RegistryEntry& entry : entries)
        EXPECT_EQ(ClassesValue(entry.key, entry.name), entry.value) << entry.key << " " << (entry.name ? entry.name : "");
}

// Every key below the key, by its path.
inline void CollectClassesKeys(HKEY key, const std::string& path, std::set<std::string>& keys)
{
    for (DWORD index = 0;; ++index) {
        char name[256] = {};
        DWORD size = sizeof name;
        if (RegEnumKeyEx(key, index, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            return;
        const std::string sub = path.empty() ? name : path + "\\" + name;
        keys.insert(sub);
        HKEY opened = nullptr;
        ASSERT_EQ(RegOpenKeyEx(key, name, 0, KEY_READ, &opened), ERROR_SUCCESS) << sub;
        CollectClassesKeys(opened, sub, keys);
        RegCloseKey(opened);
    }
}

// Every key below HKEY_CLASSES_ROOT.
inline std::set<std::string> ClassesKeys()
{
    std::set<std::string> keys;
    CollectClassesKeys(HKEY_CLASSES_ROOT, "", keys);
    return keys;
}

// The keys of the entries with every key above them.
inline std::set<std::string> KeysOf(const std::vector<RegistryEntry>& entries)
{
    std::set<std::string> keys;
    for (const RegistryEntry& entry : entries)
        for (size_t end = 0; end != std::string::npos;) {
            end = entry.key.find('\\', end + 1);
            keys.insert(entry.key.substr(0, end));
        }
    return keys;
}
