/*
 * Packs the link settings into one integer and unpacks them, masking each field to its own bits.
 */
#include "zaurusconnect.h"

namespace {

constexpr LONG kSpeedMask = 0x7F00;
constexpr LONG kSetUp = 0x400000;
constexpr LONG kInfrared = 0x10000;
constexpr LONG kCard = 0x20000;
constexpr LONG kDefault = kSetUp | 0x3000 | 1;

} // namespace

ZaurusLinkSettings UnpackZaurusConnect(LONG value)
{
    if (value == 0)
        value = kDefault;
    ZaurusLinkSettings settings;
    settings.nPort = value & 0xF;
    // 0x40300C holds port 12 and so reads as port 1.
    if (settings.nPort < 1 || settings.nPort > 9)
        settings.nPort = 1;
    settings.nSpeedCode = value & kSpeedMask;
    settings.bInfrared = (value & kInfrared) != 0;
    settings.bCard = (value & kCard) != 0;
    return settings;
}

LONG PackZaurusConnect(const ZaurusLinkSettings& settings)
{
    // No two fields share a bit, so adding joins them: COM 2, 0x4800 and infrared give 0x414802.
    return kSetUp + (settings.nSpeedCode & kSpeedMask) + (settings.nPort & 0xF) + (settings.bInfrared ? kInfrared : 0) +
           (settings.bCard ? kCard : 0);
}
