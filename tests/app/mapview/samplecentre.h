#pragma once
// The sample atlas's traffic centre as the scripted modem plays it for the
// started program: the blocks the build writes for it, and the settings by
// which the program calls it.

#include "support/modemdevice.h"

#include <fstream>
#include <iterator>
#include <string>

// A block of the centre ("koutuu.bin", "jyuutai.bin").
inline std::string SampleBlock(const char* name)
{
    std::ifstream in(std::string(KIV_ATIS_SAMPLE_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The registry's text for the modem on the peer's terminal, the centre's
// direct number and the user's account (the password "pw" as the settings
// keep it).
inline std::string CentreCallSettings(const std::string& modemPath)
{
    return "REGEDIT4\r\n\r\n" + ModemDeviceSection(0, modemPath, "modem", 0x14, kPatientModem) +
           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\KIV30]\r\n\"key3\"=\"me\"\r\n\"key1\"=\"7707\"\r\n\r\n"
           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\KIV30\\Atis]\r\n\"DirectNumber\"=\"0355556666\"\r\n";
}
