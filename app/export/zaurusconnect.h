#pragma once
// The handheld link settings as the environment keeps them: one packed
// integer, "environ" / "zaurusconnect", 0 while the link was never set up.
//
//   bits  0-3   port number, 1..9 ("COM%d")
//   bits  8-14  speed code: 0x4800 115200, 0x4000 57600, 0x3800 38400,
//               0x3000 19200, 0x2800 9600 (read masked with 0x7F00)
//   bit  16     transfer mode: 0 cable, 1 infrared
//   bit  17     destination: 0 handheld memory, 1 memory card
//   bit  22     set up (the 0x400000 the settings dialog adds on saving)
//
// The settings never set up read as port 1, 19200, cable, memory
// (0x403001). Pure functions, any thread.

#include "platform/core/wintypes.h"

struct ZaurusLinkSettings {
    int nPort = 1;
    LONG nSpeedCode = 0x3000;
    BOOL bInfrared = FALSE;
    BOOL bCard = FALSE;
};

ZaurusLinkSettings UnpackZaurusConnect(LONG value);
LONG PackZaurusConnect(const ZaurusLinkSettings& settings);
