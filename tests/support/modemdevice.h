#pragma once
// The registry entry of a telephony line device for tests.

#include <cstdio>
#include <string>

// A REGEDIT4 section for line device n on the terminal: its name, its
// media modes (4 voice, 0x10 data) and time limits short enough for tests
// (commands 300 ms, dialling 600 ms, guard times 20 ms).
inline std::string ModemDeviceSection(int n, const std::string& path, const std::string& name, unsigned mediaModes)
{
    char modes[16];
    std::snprintf(modes, sizeof modes, "%08x", mediaModes);
    return "[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\Telephony\\Devices\\" + std::to_string(n) + "]\r\n\"Path\"=\"" +
           path + "\"\r\n\"Name\"=\"" + name + "\"\r\n\"MediaModes\"=dword:" + modes +
           "\r\n\"CommandTimeout\"=dword:0000012c\r\n\"DialTimeout\"=dword:00000258\r\n"
           "\"GuardTime\"=dword:00000014\r\n\r\n";
}
