// What the GPS driver reads from NMEA sentences and gpsd's reports, and
// the blocks it serves.

#include "tools/gpsdrvr/gpsfix.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each line yields one of three outcomes. A line the driver has no use for leaves told false; an
// RMC or GGA that reports no position sets told but leaves fix empty; a valid one sets both.
TEST(GpsFix, NmeaSentences)
{
    struct Case {
        const char* what;
        const char* line;
        bool told;
        bool fix;
        double latitude;
        double longitude;
        double time;
    };
    // Angles arrive as degrees run together with minutes, so 3540.8742 is 35 + 40.8742 / 60
    // degrees, and S or W turns the sign. The time 120001.50 is 12 * 3600 + 1.5 = 43201.5 seconds
    // after midnight. A checksum is compared where the line has one, while lines without one are
    // still read.
    const Case cases[] = {
        {"RMC with a fix", "$GPRMC,120001.50,A,3540.8742,N,13946.0275,E,10.0,90.0,121226,,*3A\r\n", true, true,
         35 + 40.8742 / 60, 139 + 46.0275 / 60, 43201.5},
        {"GGA of another talker, south and west", "$GNGGA,000000,3352.0000,S,07040.0000,W,1,08,1.0,10.0,M,40.0,M,,",
         true, true, -(33 + 52.0 / 60), -(70 + 40.0 / 60), 0},
        {"RMC void: no fix", "$GPRMC,120001.50,V,,,,,,,121226,,", true, false, 0, 0, 0},
        {"GGA quality 0: no fix", "$GPGGA,120001,3540.8742,N,13946.0275,E,0,00,,,M,,M,,", true, false, 0, 0, 0},
        {"a wrong checksum", "$GPRMC,120001.50,A,3540.8742,N,13946.0275,E,10.0,90.0,121226,,*3B", false, false, 0, 0, 0},
        {"a sentence of another kind", "$GPGSV,3,1,11,03,03,111,00*4A", false, false, 0, 0, 0},
        {"minutes of 60", "$GPGGA,120001,3560.0000,N,13946.0275,E,1,08,1.0,10.0,M,40.0,M,,", false, false, 0, 0, 0},
        {"no hemisphere", "$GPGGA,120001,3540.8742,,13946.0275,E,1,08,1.0,10.0,M,40.0,M,,", false, false, 0, 0, 0},
        {"cut short", "$GPRMC,1200", false, false, 0, 0, 0},
        {"no sentence", "hello", false, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const GpsReading reading = ReadNmeaSentence(c.line);
        EXPECT_EQ(reading.told, c.told) << c.what;
        // This has to be an ASSERT, because the lines below dereference the fix and must not run
        // when it is empty.
        ASSERT_EQ(reading.fix.has_value(), c.fix) << c.what;
        if (c.fix) {
            EXPECT_NEAR(reading.fix->latitude, c.latitude, 1e-9) << c.what;
            EXPECT_NEAR(reading.fix->longitude, c.longitude, 1e-9) << c.what;
            EXPECT_NEAR(reading.fix->time, c.time, 1e-9) << c.what;
        }
    }
}

TEST(GpsFix, GpsdReports)
{
    struct Case {
        const char* line;
        bool told;
        bool fix;
    };
    // A latitude of 95 costs the report its fix but it still counts as told, whereas a report cut
    // off before its closing brace tells nothing.
    const Case cases[] = {
        {R"({"class":"TPV","mode":3,"lat":35.68,"lon":139.76})", true, true},
        {R"({"class":"TPV","mode":2,"lat":-33.8,"lon":-70.6})", true, true},
        {R"({"class":"TPV","mode":1})", true, false},
        {R"({"class":"TPV","mode":3,"lat":95.0,"lon":139.76})", true, false},
        {R"({"class":"SKY","satellites":[]})", false, false},
        {R"({"class":"TPV","mode":3,"lat":35.6)", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        const GpsReading reading = ReadGpsdReport(c.line);
        EXPECT_EQ(reading.told, c.told) << c.line;
        EXPECT_EQ(reading.fix.has_value(), c.fix) << c.line;
    }
}

TEST(GpsFix, ServedBlocks)
{
    EXPECT_EQ(DmsText(35.689583333, 'N', 'S'), "N35:41:22.500");
    EXPECT_EQ(DmsText(-70.5, 'E', 'W'), "W70:30:00.000");
    // The distance to 140 degrees is 0.0000036 seconds, below half a millisecond. Rounding has to
    // come before the split into parts, or this would print as 139:59:60.000.
    EXPECT_EQ(DmsText(139.999999999, 'E', 'W'), "E140:00:00.000") << "no part rounds up to 60";
    const GpsFix fix{35.689583333, 139.758333333, 0};
    EXPECT_EQ(PositionBlock(fix, true), "RID=1\r\nSTS=2\r\nLAT=N35:41:22.500\r\nLON=E139:45:30.000\r\n");
    EXPECT_EQ(PositionBlock(fix, false), "RID=1\r\nSTS=0\r\nLAT=N35:41:22.500\r\nLON=E139:45:30.000\r\n")
        << "the last position stays, without a fix";
    EXPECT_EQ(PositionBlock(std::nullopt, false), "RID=1\r\nSTS=0\r\n");
}

} // namespace
