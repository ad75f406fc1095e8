/*
 * Loads modem devices and dialling locations from the registry into plain structures and stores
 * edited ones back. The readers open a parent key, walk its numerically named subkeys in order and
 * fill each structure value by value, putting a default where a value is missing or of the wrong
 * type. The writers create keys as needed and reach the transaction's Commit only after every
 * value was set. All key handles are held by CKey, which closes them on every way out.
 */
#include "telephonyconfig.h"

#include "tapi.h"

#include "platform/registry/registry.h"
#include "platform/text/cp932.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace platform::tapi {
namespace {

constexpr const char* kDevicesKey = "SOFTWARE\\KORU\\Telephony\\Devices";
constexpr const char* kLocationsKey = "SOFTWARE\\KORU\\Telephony\\Locations";

// An open key, closed with the object.
class CKey {
public:
    // The result codes are not looked at: whether the key opened is judged by m_key alone, so
    // callers test the object before relying on it. Reading asks only for KEY_READ; creating opens
    // an existing key or makes a new one.
    CKey(HKEY parent, const std::string& name, bool create)
    {
        if (create)
            RegCreateKeyEx(parent, name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                           &m_key, nullptr);
        else
            RegOpenKeyEx(parent, name.c_str(), 0, KEY_READ, &m_key);
    }
    ~CKey()
    {
        if (m_key)
            RegCloseKey(m_key);
    }
    // A copy would close the same handle a second time.
    CKey(const CKey&) = delete;
    CKey& operator=(const CKey&) = delete;

    explicit operator bool() const { return m_key != nullptr; }
    HKEY Get() const { return m_key; }

    // Asks for the size first, then for the bytes. None when the value is missing, is not REG_SZ,
    // or the second query fails, for instance because the value grew in between.
    std::optional<std::string> String(const char* name) const
    {
        DWORD type = 0;
        DWORD size = 0;
        if (RegQueryValueEx(m_key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
            return std::nullopt;
        std::string value(size, '\0');
        if (RegQueryValueEx(m_key, name, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &size) != ERROR_SUCCESS)
            return std::nullopt;
        // The stored size counts the terminating zero, so the text is cut at the first zero:
        // "ATE0V1" comes back as 7 bytes and is kept as 6.
        value.resize(value.find('\0') == std::string::npos ? value.size() : value.find('\0'));
        return value;
    }
    std::string String(const char* name, const std::string& fallback) const
    {
        return String(name).value_or(fallback);
    }
    // The type must be REG_DWORD; a number stored as text gives the fallback.
    DWORD Number(const char* name, DWORD fallback) const
    {
        DWORD type = 0;
        DWORD value = 0;
        DWORD size = sizeof value;
        if (RegQueryValueEx(m_key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
            type != REG_DWORD)
            return fallback;
        return value;
    }
    bool Set(const char* name, const std::string& value) const
    {
        // The size includes the terminating zero: "010" is stored as 4 bytes.
        return RegSetValueEx(m_key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                             static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
    }
    bool Set(const char* name, DWORD value) const
    {
        return RegSetValueEx(m_key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
               ERROR_SUCCESS;
    }

    // The subkeys named by a number, in the order of the numbers.
    std::vector<std::pair<DWORD, std::string>> NumberedSubkeys() const
    {
        std::vector<std::pair<DWORD, std::string>> keys;
        char name[256];
        for (DWORD index = 0;; ++index) {
            // The call overwrites size with the name's length, so it must be set to the full
            // buffer again for each subkey.
            DWORD size = sizeof name;
            if (RegEnumKeyEx(m_key, index, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            DWORD number = 0;
            const auto [end, error] = std::from_chars(name, name + size, number);
            // The whole name must be a decimal number that fits a DWORD: "12" is taken, while
            // "12a", "-1" and "4294967296" are passed over.
            if (error == std::errc() && end == name + size)
                keys.emplace_back(number, std::string(name, size));
        }
        // Enumeration order is not relied on, and sorting by number puts "2" before "10", which
        // sorting by text would not.
        std::sort(keys.begin(), keys.end());
        return keys;
    }

private:
    HKEY m_key = nullptr;
};

} // namespace

// Relies on the list not being empty, which ReadDialingLocations ensures; front() on an empty list
// is undefined.
const CDialingLocation& CDialingLocations::Current() const
{
    const auto found = std::find_if(locations.begin(), locations.end(),
                                    [this](const CDialingLocation& location) { return location.id == currentId; });
    return found != locations.end() ? *found : locations.front();
}

std::vector<CModemDevice> ReadModemDevices()
{
    std::vector<CModemDevice> devices;
    const CKey devicesKey(HKEY_LOCAL_MACHINE, kDevicesKey, false);
    if (!devicesKey)
        return devices;
    for (const auto& [number, keyName] : devicesKey.NumberedSubkeys()) {
        const CKey key(devicesKey.Get(), keyName, false);
        CModemDevice device;
        // Devices without a path are left out, so a place in the result can differ from the key's
        // number: with keys 0, 1 and 2 and no path in 1, key 2 lands at place 1. The key name is
        // kept so that WriteModemSettings finds the right key.
        device.keyName = keyName;
        // Only the path is converted to UTF-8, for opening the device; the name and the
        // initialisation stay in CP932.
        device.path = text::Cp932ToUtf8(key.String("Path", ""));
        if (device.path.empty())
            continue;
        device.name = key.String("Name", "");
        device.mediaModes = key.Number("MediaModes", LINEMEDIAMODE_INTERACTIVEVOICE | LINEMEDIAMODE_DATAMODEM);
        // The fallback is the member's own initial value, so the defaults of these numbers live in
        // CModemDevice.
        device.speed = key.Number("Speed", device.speed);
        device.init = key.String("Init", "ATE0V1");
        device.commandTimeout = key.Number("CommandTimeout", device.commandTimeout);
        device.dialTimeout = key.Number("DialTimeout", device.dialTimeout);
        device.guardTime = key.Number("GuardTime", device.guardTime);
        devices.push_back(std::move(device));
    }
    return devices;
}

bool WriteModemSettings(const CModemDevice& device)
{
    registry::CRegistryTransaction transaction;
    const CKey key(HKEY_LOCAL_MACHINE, std::string(kDevicesKey) + "\\" + device.keyName, true);
    // The chain stops at the first failure, so Commit runs only when all three values were set.
    // The name, media modes and time limits are not written and keep their stored values.
    return key && key.Set("Path", text::Utf8ToCp932(device.path)) && key.Set("Speed", device.speed) &&
           key.Set("Init", device.init) && transaction.Commit() == ERROR_SUCCESS;
}

CDialingLocations ReadDialingLocations()
{
    CDialingLocations result;
    const CKey locationsKey(HKEY_LOCAL_MACHINE, kLocationsKey, false);
    if (locationsKey) {
        result.currentId = locationsKey.Number("CurrentLocation", 0);
        for (const auto& [id, keyName] : locationsKey.NumberedSubkeys()) {
            const CKey key(locationsKey.Get(), keyName, false);
            CDialingLocation location;
            location.id = id;
            location.name = key.String("Name", "");
            location.countryCode = key.Number("CountryCode", location.countryCode);
            location.cityCode = key.String("CityCode", "");
            location.cardName = key.String("CardName", "");
            location.longDistancePrefix = key.String("LongDistancePrefix", location.longDistancePrefix);
            location.internationalPrefix = key.String("InternationalPrefix", location.internationalPrefix);
            result.locations.push_back(std::move(location));
        }
    }
    // Covers both a missing key and one without numbered subkeys, and keeps the list from being
    // empty. A stored current identifier stays as read even if no location matches; Current then
    // falls back to the first.
    if (result.locations.empty())
        result.locations.emplace_back();
    return result;
}

bool WriteDialingLocations(const CDialingLocations& locations)
{
    registry::CRegistryTransaction transaction;
    const CKey locationsKey(HKEY_LOCAL_MACHINE, kLocationsKey, true);
    if (!locationsKey || !locationsKey.Set("CurrentLocation", locations.currentId))
        return false;
    // Each location goes to the subkey named by its identifier. Subkeys of locations not in the
    // list are not removed, so they appear again at the next read.
    for (const CDialingLocation& location : locations.locations) {
        const CKey key(locationsKey.Get(), std::to_string(location.id), true);
        if (!key || !key.Set("Name", location.name) || !key.Set("CountryCode", location.countryCode) ||
            !key.Set("CityCode", location.cityCode) || !key.Set("CardName", location.cardName) ||
            !key.Set("LongDistancePrefix", location.longDistancePrefix) ||
            !key.Set("InternationalPrefix", location.internationalPrefix))
            return false;
    }
    return transaction.Commit() == ERROR_SUCCESS;
}

} // namespace platform::tapi
