#pragma once
// The fixes the GPS driver reads, from NMEA 0183 sentences (GGA and RMC of
// any talker) or from the Linux GPS service's JSON reports (TPV), and the
// text block it serves them in: RID, STS, LAT and LON lines, each ended by
// CR LF ("LAT=N35:41:22.500"). Pure functions.

#include <optional>
#include <string>
#include <string_view>

struct GpsFix {
    double latitude = 0;   // degrees, north positive
    double longitude = 0;  // degrees, east positive
    // Seconds since midnight (UTC) of the fix; negative when not told.
    double time = -1;
};

// What one line says: a fix, the receiver's word that it has none
// (nullopt in fix with told true), or nothing of interest (told false).
struct GpsReading {
    bool told = false;
    std::optional<GpsFix> fix;
};

// A "$..GGA" or "$..RMC" sentence; a sentence with a wrong checksum or of
// the wrong shape tells nothing.
GpsReading ReadNmeaSentence(std::string_view line);
// A report of the GPS service; only TPV reports tell (mode 2 or 3 with a
// latitude and a longitude is a fix).
GpsReading ReadGpsdReport(std::string_view line);

// The block for the current state: with a fix, status 2 and its position;
// without one, status 0 and the last position (when there was one).
std::string PositionBlock(const std::optional<GpsFix>& last, bool fixNow);
// "N35:41:22.500" for 35.68958 with 'N' and 'S'.
std::string DmsText(double degrees, char positive, char negative);
