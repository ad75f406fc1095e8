/*
 * Wraps the registry calls for class registration so that each key opened here is closed on every
 * return path. Writing creates the key first, reading asks for the size before the data, and
 * deleting works through the subkeys recursively. Failures come back as false or an empty
 * optional, without the registry's error code.
 */
#include "classesroot.h"

#include "platform/registry/registry.h"

#include <vector>

namespace platform::com {
namespace {

// Closes the key when it goes.
class OpenKey {
public:
    OpenKey() = default;
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    ~OpenKey()
    {
        if (m_key)
            RegCloseKey(m_key);
    }
    // For one call per object: a second key received here would replace the first without closing
    // it.
    HKEY* Receive() { return &m_key; }
    HKEY Get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

} // namespace

bool CreateClassesKey(const std::string& subKey)
{
    OpenKey key;
    return RegCreateKeyEx(HKEY_CLASSES_ROOT, subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                          key.Receive(), nullptr) == ERROR_SUCCESS;
}

bool SetClassesString(const std::string& subKey, const char* name, const std::string& value)
{
    OpenKey key;
    if (RegCreateKeyEx(HKEY_CLASSES_ROOT, subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                       key.Receive(), nullptr) != ERROR_SUCCESS)
        return false;
    // The size includes the terminating zero, so "abc" is written as 4 bytes.
    return RegSetValueEx(key.Get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                         static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
}

std::optional<std::string> QueryClassesString(const std::string& subKey, const char* name)
{
    OpenKey key;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, subKey.c_str(), 0, KEY_READ, key.Receive()) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD type = 0;
    DWORD size = 0;
    // Without a buffer this call only reports type and size; a value of another type counts as
    // missing.
    if (RegQueryValueEx(key.Get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
        return std::nullopt;
    // The extra byte stays zero, so the text ends even if the stored data has no terminator.
    std::vector<BYTE> data(size + 1);
    if (RegQueryValueEx(key.Get(), name, nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(data.data()));
}

bool DeleteClassesTree(const std::string& subKey)
{
    // The names are collected before anything is deleted, because deletions would shift the
    // indexes of the enumeration.
    std::vector<std::string> children;
    {
        // Lives only in this block, so the key is closed before its children and itself are
        // deleted.
        OpenKey key;
        const LONG opened = RegOpenKeyEx(HKEY_CLASSES_ROOT, subKey.c_str(), 0, KEY_READ, key.Receive());
        if (opened == ERROR_FILE_NOT_FOUND)
            return true;
        if (opened != ERROR_SUCCESS)
            return false;
        for (DWORD index = 0;; ++index) {
            char name[256];
            DWORD size = sizeof name;
            const LONG found = RegEnumKeyEx(key.Get(), index, name, &size, nullptr, nullptr, nullptr, nullptr);
            if (found == ERROR_NO_MORE_ITEMS)
                break;
            if (found != ERROR_SUCCESS)
                return false;
            children.emplace_back(name, size);
        }
    }
    // The children go first so that the key is empty when it is deleted. A failure stops the work,
    // and what was already deleted stays deleted.
    for (const std::string& child : children)
        if (!DeleteClassesTree(subKey + "\\" + child))
            return false;
    return RegDeleteKey(HKEY_CLASSES_ROOT, subKey.c_str()) == ERROR_SUCCESS;
}

} // namespace platform::com
