#pragma once
// A drive as a GPS receiver writes it, for gpsfake to feed to gpsd: RMC
// and GGA sentences for each fix, with their checksums.

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

struct NmeaFix {
    double latitude;
    double longitude;
};

inline std::string NmeaCoordinate(double degrees, int degreeDigits)
{
    const double whole = std::floor(degrees);
    char text[32];
    std::snprintf(text, sizeof text, "%0*d%07.4f", degreeDigits, static_cast<int>(whole), (degrees - whole) * 60);
    return text;
}

inline std::string NmeaSentence(const std::string& body)
{
    int sum = 0;
    for (const char c : body)
        sum ^= static_cast<unsigned char>(c);
    char check[8];
    std::snprintf(check, sizeof check, "*%02X\r\n", sum);
    return "$" + body + check;
}

// The fixes stepCs hundredths of a second apart.
inline std::string DriveNmea(const std::vector<NmeaFix>& fixes, int stepCs)
{
    std::string text;
    for (size_t i = 0; i < fixes.size(); ++i) {
        const int cs = static_cast<int>(i) * stepCs;
        char time[32];
        std::snprintf(time, sizeof time, "1200%02d.%02d", cs / 100, cs % 100);
        const std::string where = NmeaCoordinate(fixes[i].latitude, 2) + ",N," +
                                  NmeaCoordinate(fixes[i].longitude, 3) + ",E";
        text += NmeaSentence(std::string("GPRMC,") + time + ",A," + where + ",20.0,70.0,121226,,");
        text += NmeaSentence(std::string("GPGGA,") + time + "," + where + ",1,08,1.0,10.0,M,40.0,M,,");
    }
    return text;
}
