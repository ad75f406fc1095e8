#pragma once
// The telephony configuration in the registry: the modems that are the line
// devices, and the dialling locations.
//
// HKEY_LOCAL_MACHINE\SOFTWARE\KORU\Telephony\Devices\<n>, one key a device,
// numbered from 0 (the device identifier is the place in the order of the
// numbers): "Path" (the serial device; a device without one is not
// configured), "Name", "MediaModes" (DWORD: 4 voice, 0x10 data, both by
// default), "Speed" (DWORD, 9600), "Init" (the initialisation command, with
// the echo off: "ATE0V1"), and the time limits in milliseconds
// "CommandTimeout" (3000), "DialTimeout" (60000) and "GuardTime" (1000, the
// silence around "+++").
//
// HKEY_LOCAL_MACHINE\SOFTWARE\KORU\Telephony\Locations: "CurrentLocation"
// (DWORD) and one key a location, named by its identifier: "Name",
// "CountryCode" (DWORD, 81), "CityCode", "CardName", "LongDistancePrefix"
// ("0") and "InternationalPrefix" ("010"). Without any, one location of
// those defaults stands, identifier 0. Each location has its calling card,
// whose identifier is the location's.
// Strings are CP932 as the registry keeps them. Safe from any thread.

#include "platform/core/wintypes.h"

#include <string>
#include <vector>

namespace platform::tapi {

struct CModemDevice {
    std::string keyName;
    std::string path;  // native, UTF-8
    std::string name;
    DWORD mediaModes = 0;
    DWORD speed = 9600;
    std::string init;
    DWORD commandTimeout = 3000;
    DWORD dialTimeout = 60000;
    DWORD guardTime = 1000;
};

struct CDialingLocation {
    DWORD id = 0;
    std::string name;
    DWORD countryCode = 81;
    std::string cityCode;
    std::string cardName;
    std::string longDistancePrefix = "0";
    std::string internationalPrefix = "010";
};

struct CDialingLocations {
    std::vector<CDialingLocation> locations;  // never empty
    DWORD currentId = 0;

    // The current location, or the first when the current one is missing.
    const CDialingLocation& Current() const;
};

std::vector<CModemDevice> ReadModemDevices();
// Writes the device's path, speed and initialisation back to its key.
bool WriteModemSettings(const CModemDevice& device);

CDialingLocations ReadDialingLocations();
// Rewrites every location given and the current one.
bool WriteDialingLocations(const CDialingLocations& locations);

} // namespace platform::tapi
