#pragma once
// The registry entry of a telephony line device for tests.

#include <cstdio>
#include <string>

// The time limits of a line device, in milliseconds: short ones for tests
// that wait for a limit to pass; a test whose peer answers every command
// takes limits that a loaded machine never reaches, since the call waits
// only as long as the peer takes.
struct ModemTimes {
    unsigned command = 300;
    unsigned dial = 600;
    unsigned guard = 20;
};
inline constexpr ModemTimes kPatientModem{60000, 60000, 20};

// A REGEDIT4 section for line device n on the terminal: its name, its
// media modes (4 voice, 0x10 data) and its time limits.
inline std::string ModemDeviceSection(int n, const std::string& path, const std::string& name, unsigned mediaModes,
                                      ModemTimes times = {})
{
    const auto dword = [](unsigned value) {
        char text[16];
        std::snprintf(text, sizeof text, "%08x", value);
        return std::string(text);
    };
    return "[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\Telephony\\Devices\\" + std::to_string(n) + "]\r\n\"Path\"=\"" +
           path + "\"\r\n\"Name\"=\"" + name + "\"\r\n\"MediaModes\"=dword:" + dword(mediaModes) +
           "\r\n\"CommandTimeout\"=dword:" + dword(times.command) + "\r\n\"DialTimeout\"=dword:" + dword(times.dial) +
           "\r\n\"GuardTime\"=dword:" + dword(times.guard) + "\r\n\r\n";
}
