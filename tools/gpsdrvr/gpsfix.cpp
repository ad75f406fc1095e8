/*
 * Turns one line of receiver output, either an NMEA sentence or a gpsd JSON report, into a
 * GpsReading, and formats a position as a text block. Both readers answer in three ways: an empty
 * GpsReading for a line they can't use, true without a fix for a position report that has none,
 * and true with the fix. Latitude and longitude are signed degrees, south and west negative, and a
 * time of -1 means that none was read. Nothing is kept between calls, so the caller holds the last
 * fix and passes it to PositionBlock.
 */
#include "gpsfix.h"

#include "foundation/dmstext.h"
#include "foundation/saturatedtrunc.h"

#include "platform/core/cnumbers.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Empty fields are kept, so positions stay fixed: "A,,B" gives three. Even empty text gives one
// field, which makes fields[0] valid for the caller. The views point into text.
std::vector<std::string_view> Fields(std::string_view text)
{
    std::vector<std::string_view> fields;
    for (size_t start = 0;;) {
        const size_t comma = text.find(',', start);
        fields.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
            return fields;
        start = comma + 1;
    }
}

// The whole text must be one finite number; trailing characters fail it. Strtod needs a terminated
// string, hence the copy.
bool Number(std::string_view text, double& value)
{
    if (text.empty())
        return false;
    const std::string copy(text);
    char* end = nullptr;
    value = platform::numbers::Strtod(copy.c_str(), &end);
    return end == copy.c_str() + copy.size() && std::isfinite(value);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// "ddmm.mmmm" or "dddmm.mmmm" with its hemisphere into signed degrees.
bool Coordinate(std::string_view text, std::string_view hemisphere, char negative, char positive, double limit,
                double& degrees)
{
    double value = 0;
    if (!Number(text, value) || value < 0 || hemisphere.size() != 1 ||
        (hemisphere[0] != negative && hemisphere[0] != positive))
        return false;
    // 3530.5 splits into 35 degrees and 30.5 minutes, which gives 35.50833.
    const double whole = std::floor(value / 100);
    const double minutes = value - whole * 100;
    degrees = whole + minutes / 60;
    // The limit is tested with the minutes included, so 9000.1 fails against 90.
    if (minutes >= 60 || degrees > limit)
        return false;
    if (hemisphere[0] == negative)
        degrees = -degrees;
    return true;
}

// "123519.5" becomes 12 h, 35 min and 19.5 s, or 45319.5 seconds of the day. A failure gives -1
// and does not cost the caller its position.
double TimeOfDay(std::string_view text)
{
    double value = 0;
    if (text.size() < 6 || !Number(text, value))
        return -1;
    const double hours = std::floor(value / 10000);
    const double minutes = std::floor((value - hours * 10000) / 100);
    return hours * 3600 + minutes * 60 + (value - hours * 10000 - minutes * 100);
}

} // namespace

GpsReading ReadNmeaSentence(std::string_view line)
{
    // The line ending must go first, because the checksum has to end the text exactly.
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    if (line.size() < 7 || line[0] != '$')
        return {};
    std::string_view body = line.substr(1);
    if (const size_t star = body.find('*'); star != std::string_view::npos) {
        if (star + 3 != body.size())
            return {};
        int sum = 0;
        // The cast keeps bytes above 127 from turning the sum negative.
        for (const char c : body.substr(0, star))
            sum ^= static_cast<unsigned char>(c);
        const int high = HexDigit(body[star + 1]);
        const int low = HexDigit(body[star + 2]);
        if (high < 0 || low < 0 || sum != high * 16 + low)
            return {};
        body = body.substr(0, star);
    }
    const std::vector<std::string_view> fields = Fields(body);
    // The two leading characters are skipped, so GPGGA and GNGGA are read alike.
    const std::string_view kind = fields[0].size() == 5 ? fields[0].substr(2) : std::string_view();
    GpsFix fix;
    if (kind == "GGA" && fields.size() >= 7) {
        // Tested before the coordinates, which may be empty without a fix and would make the
        // sentence count as unusable.
        if (fields[6].empty() || fields[6] == "0")
            return {true, std::nullopt};
        if (!Coordinate(fields[2], fields[3], 'S', 'N', 90, fix.latitude) ||
            !Coordinate(fields[4], fields[5], 'W', 'E', 180, fix.longitude))
            return {};
        fix.time = TimeOfDay(fields[1]);
        return {true, fix};
    }
    if (kind == "RMC" && fields.size() >= 7) {
        if (fields[2] != "A")
            return {true, std::nullopt};
        if (!Coordinate(fields[3], fields[4], 'S', 'N', 90, fix.latitude) ||
            !Coordinate(fields[5], fields[6], 'W', 'E', 180, fix.longitude))
            return {};
        fix.time = TimeOfDay(fields[1]);
        return {true, fix};
    }
    return {};
}

GpsReading ReadGpsdReport(std::string_view line)
{
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(line.data(), static_cast<qsizetype>(line.size())));
    // Invalid JSON gives an empty object, which fails the class test below.
    const QJsonObject report = document.object();
    if (report.value("class").toString() != "TPV")
        return {};
    const int mode = report.value("mode").toInt();
    const QJsonValue latitude = report.value("lat");
    const QJsonValue longitude = report.value("lon");
    if (mode < 2 || !latitude.isDouble() || !longitude.isDouble())
        return {true, std::nullopt};
    GpsFix fix{latitude.toDouble(), longitude.toDouble(), -1};
    if (std::fabs(fix.latitude) > 90 || std::fabs(fix.longitude) > 180)
        return {true, std::nullopt};
    return {true, fix};
}

std::string DmsText(double degrees, char positive, char negative)
{
    const char hemisphere = degrees < 0 ? negative : positive;
    // Counted in whole milliseconds of arc, so that no part rounds up to 60.
    const CDms dms = MsecToDms(RoundHalfAway(std::fabs(degrees) * 3600000.0));
    char text[32];
    // dms.milliseconds includes the seconds: 12345 prints as 12.345.
    std::snprintf(text, sizeof text, "%c%d:%02d:%02d.%03d", hemisphere, static_cast<int>(dms.degrees),
                  static_cast<int>(dms.minutes), static_cast<int>(dms.milliseconds / 1000),
                  static_cast<int>(dms.milliseconds % 1000));
    return text;
}

// When fixNow is false, an earlier position is still written, but under STS=0; without one, the
// LAT and LON lines are left out.
std::string PositionBlock(const std::optional<GpsFix>& last, bool fixNow)
{
    std::string block = "RID=1\r\n";
    block += fixNow && last ? "STS=2\r\n" : "STS=0\r\n";
    if (last) {
        block += "LAT=" + DmsText(last->latitude, 'N', 'S') + "\r\n";
        block += "LON=" + DmsText(last->longitude, 'E', 'W') + "\r\n";
    }
    return block;
}
