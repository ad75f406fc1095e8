#include "meshcode.h"

#include "latlong.h"

#include <cmath>

namespace {

// Truncation toward zero of a value the range checks have kept small.
int Trunc(double value)
{
    return static_cast<int>(value);
}

// Offsets are rounded by adding a half and truncating; rounding noise just
// below a cell's edge gives 0, never a negative count.
DWORD Offset(double value)
{
    const double rounded = value + 0.5;
    return rounded > 0.0 ? static_cast<DWORD>(rounded) : 0;
}

struct MeshDigits {
    int p;  // first-level latitude band (40')
    int u;  // integer degrees of longitude
    int q;  // second-level latitude digit 0..7
    int v;  // second-level longitude digit 0..7
    int r;  // third-level latitude digit 0..9
    int w;  // third-level longitude digit 0..9
};

DWORD Packed(bool north, bool east, const MeshDigits& d)
{
    return (north ? 0x80000000u : 0u) | (east ? 0x40000000u : 0u) | ((static_cast<DWORD>(d.p) & 0xFF) << 22) |
           ((static_cast<DWORD>(d.u) & 0xFF) << 14) | ((static_cast<DWORD>(d.q) & 0x7) << 11) |
           ((static_cast<DWORD>(d.v) & 0x7) << 8) | ((static_cast<DWORD>(d.r) & 0xF) << 4) |
           (static_cast<DWORD>(d.w) & 0xF);
}

MeshDigits Unpacked(DWORD code)
{
    return {static_cast<int>((code >> 22) & 0xFF), static_cast<int>((code >> 14) & 0xFF),
            static_cast<int>((code >> 11) & 0x7),  static_cast<int>((code >> 8) & 0x7),
            static_cast<int>((code >> 4) & 0xF),   static_cast<int>(code & 0xF)};
}

MeshDigits Decimal(DWORD code, bool thirdLevel)
{
    if (!thirdLevel) {
        return {static_cast<int>(code / 10000), static_cast<int>(code / 100 % 100) + 100,
                static_cast<int>(code / 10 % 10), static_cast<int>(code % 10), 0, 0};
    }
    return {static_cast<int>(code / 1000000), static_cast<int>(code / 10000 % 100) + 100,
            static_cast<int>(code / 1000 % 10), static_cast<int>(code / 100 % 10),
            static_cast<int>(code / 10 % 10), static_cast<int>(code % 10)};
}

constexpr double kSecondsToDegrees = 0.0002777777777777778;

} // namespace

void MeshCodeFromLatLong(int level, double latitude, double longitude, DWORD& code, DWORD& x, DWORD& y)
{
    if (level < 2 || level > 5)
        return;
    // Written negated so that a coordinate that is not a number is refused
    // too: the digits of such a position would not fit their fields.
    if (!(std::fabs(latitude) <= 90.0 && std::fabs(longitude) <= 360.0))
        return;
    const bool packed = level >= 4;
    const bool thirdLevel = level == 3 || level == 5;
    // The degrees of longitude have 8 bits in a packed code and two digits
    // after 100 in a decimal one, which has no sign either: beyond them a
    // code would name another cell (a longitude of 300 that of 44, one of
    // 239 a cell a band north) or none.
    if (packed ? !(std::fabs(longitude) < 256.0) : !(latitude >= 0.0 && longitude >= 100.0 && longitude < 200.0))
        return;
    const bool north = latitude >= 0.0;
    const bool east = longitude >= 0.0;
    if (packed) {
        latitude = std::fabs(latitude);
        longitude = std::fabs(longitude);
    }

    const double seconds = latitude * 3600.0;
    const double minutes = latitude * 3600.0 * 0.016666666666666666;
    MeshDigits d{};
    d.p = Trunc(seconds * 0.0004166666666666667);
    d.u = Trunc(longitude);
    const double band = minutes - 40.0 * d.p;
    d.q = Trunc(band * 0.2);
    const double degreeFraction = longitude - d.u;
    if (thirdLevel) {
        d.v = Trunc(degreeFraction * 60.0 * 0.13333333333333333);
        d.r = Trunc(2.0 * (band - 5.0 * d.q));
        d.w = Trunc((degreeFraction * 3600.0 - 450.0 * d.v) * 0.022222222222222223);
    } else {
        d.v = Trunc(degreeFraction * 8.0);
    }

    if (packed) {
        code = Packed(north, east, d);
    } else if (thirdLevel) {
        code = static_cast<DWORD>(d.p * 1000000 + (d.u - 100) * 10000 + d.q * 1000 + d.v * 100 + d.r * 10 + d.w);
    } else {
        code = static_cast<DWORD>(d.p * 10000 + (d.u - 100) * 100 + d.q * 10 + d.v);
    }

    if (thirdLevel) {
        y = Offset((seconds - (5.0 * (d.q + 8 * d.p) + 0.5 * d.r) * 60.0) * 33.333333333333336);
        x = Offset((longitude * 3600.0 - (60.0 * d.u + 7.5 * d.v + 0.75 * d.w) * 60.0) * 22.22222222222222);
    } else {
        y = Offset((seconds - 300.0 * (d.q + 8 * d.p)) * 33.333333333333336);
        x = Offset((longitude * 3600.0 - (60.0 * d.u + 7.5 * d.v) * 60.0) * 22.22222222222222);
    }
}

void LatLongFromMeshCode(int level, DWORD code, DWORD x, DWORD y, double& latitude, double& longitude)
{
    if (level < 2 || level > 5)
        return;
    const bool packed = level >= 4;
    const bool thirdLevel = level == 3 || level == 5;
    const MeshDigits d = packed ? Unpacked(code) : Decimal(code, thirdLevel);

    double lat = 0.0;
    double lng = 0.0;
    if (thirdLevel) {
        lat = (y * 0.03 + (5.0 * (d.q + 8 * d.p) + 0.5 * d.r) * 60.0) * kSecondsToDegrees;
        lng = (x * 0.045 + (d.u * 60.0 + 7.5 * d.v + 0.75 * d.w) * 60.0) * kSecondsToDegrees;
    } else {
        lat = (y * 0.030000000000000002 + 300.0 * (d.q + 8 * d.p)) * kSecondsToDegrees;
        lng = (x * 0.045000000000000005 + (d.u * 60.0 + 7.5 * d.v) * 60.0) * kSecondsToDegrees;
    }
    if (packed) {
        lat *= (code & 0x80000000u) ? 1.0 : -1.0;
        lng *= (code & 0x40000000u) ? 1.0 : -1.0;
    }
    latitude = lat;
    longitude = lng;
}

DWORD MeshCodeOf(const CLatLong& position)
{
    DWORD code = 0;
    DWORD x = 0;
    DWORD y = 0;
    MeshCodeFromLatLong(5, position.latitude, position.longitude, code, x, y);
    const MeshDigits d = Unpacked(code);
    const DWORD north = code >> 31;
    const DWORD east = (code >> 30) & 1;
    DWORD index = ((north * 256 + d.p) * 8 + d.q) * 16 + d.r;
    index = ((index * 2 + east) * 256 + d.u) * 8 + d.v;
    return index * 16 + d.w;
}

void SplitHiLoWords(DWORD value, CDWordPair& pair)
{
    pair.first = value >> 16;
    pair.second = value & 0xFFFF;
}

DWORD JoinHiLoWords(const CDWordPair& pair)
{
    return (pair.first << 16) + pair.second;
}

void PointsBoundingBox(const CDWordPair* pairs, int n, CDWordPair& minimum, CDWordPair& maximum)
{
    if (n < 1)
        return;
    minimum = pairs[0];
    maximum = pairs[0];
    for (int i = 1; i < n; ++i) {
        if (pairs[i].first < minimum.first)
            minimum.first = pairs[i].first;
        if (pairs[i].second < minimum.second)
            minimum.second = pairs[i].second;
        if (pairs[i].first > maximum.first)
            maximum.first = pairs[i].first;
        if (pairs[i].second > maximum.second)
            maximum.second = pairs[i].second;
    }
}
