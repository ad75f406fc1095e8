#pragma once
// Blocks of the traffic centre spelled out from their layout: frames
// (DLE STX, the length with the 4 header bytes, 2 unused bytes, the data,
// DLE ETX or DLE ETB and 2 unused bytes, every DLE of header and data sent
// twice), groups (type, mesh bytes, 16-bit count, extension flag) and
// records; and JIS X 0208 text fields.

#include <cstdint>
#include <string>
#include <vector>

namespace atisblocks {

constexpr char DLE = 0x10, STX = 0x02, ETX = 0x03, ETB = 0x17;

inline std::string Stuffed(const std::string& bytes)
{
    std::string out;
    for (char ch : bytes) {
        out += ch;
        if (ch == DLE)
            out += DLE;
    }
    return out;
}

inline std::string Frame(const std::string& data, char end = ETX)
{
    const size_t length = data.size() + 4;
    const std::string header{static_cast<char>(length >> 8), static_cast<char>(length & 0xFF), '\x00', '\x00'};
    return std::string{DLE, STX} + Stuffed(header) + Stuffed(data) + std::string{DLE, end, '\x00', '\x00'};
}

// A group header; the mesh bytes are (longitude part << 3 | column) and
// (latitude part << 3 | row).
inline std::string Group(int type, int lonPart, int column, int latPart, int row, int count, bool extended = false)
{
    return {static_cast<char>(type), static_cast<char>((lonPart << 3) | column), static_cast<char>((latPart << 3) | row),
            static_cast<char>(count >> 8), static_cast<char>(count & 0xFF), static_cast<char>(extended ? 1 : 0)};
}

// Mesh 533945 of the link fixtures: a = 8, b = 14, row 4, column 5.
inline std::string Group533945(int type, int count, bool extended = false)
{
    return Group(type, 14, 5, 8, 4, count, extended);
}

inline std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int value : values)
        out += static_cast<char>(value);
    return out;
}

// A text field of the given size: the JIS pairs, then NULs.
inline std::string JisField(const std::string& pairs, size_t size)
{
    std::string field = pairs.substr(0, size);
    field.resize(size, '\0');
    return field;
}

// 東 0x456C, 京 0x357E, 都 0x4554, ＼ 0x2140, 　 0x2121, 駐 0x4373, 車 0x3C56,
// 場 0x3E6C, 工 0x3929, 事 0x3B76.
inline const std::string kTokyo = "\x45\x6C\x35\x7E";
inline const std::string kParkingName = "\x43\x73\x3C\x56\x3E\x6C";
inline const std::string kWorks = "\x39\x29\x3B\x76";
inline const std::string kYen = "\x21\x40";
inline const std::string kIdeographicSpace = "\x21\x21";

// A traffic block of every record kind the decoder uses, as the fuzz
// target's seed: update time, congestion (plain and extended), regulations
// of both types, a car park, a notice in two parts.
inline std::string SampleBlock()
{
    std::string groups = Group533945(0x00, 1) + std::string(24, '\0');
    groups += Group533945(0x01, 2) + Bytes({0x00, 0x01, 0, 20}) + Bytes({0x10, 0x01, 2, 255});
    groups += Group533945(0x01, 1, true) + Bytes({0x00, 0x01, 0, 10, 0x01, 0x00});
    groups += Group533945(0x04, 1) + Bytes({0x00, 0x01, 0, 10, 10, 96, 9, 5});
    groups += Group533945(0x13, 1) + Bytes({0x00, 0x01, 0, 10, 41, 128, 255, 0}) + JisField(kWorks, 24) +
              JisField(kTokyo, 6) + JisField(kTokyo, 12) + JisField(kTokyo, 12);
    groups += Group533945(0x12, 1) + Bytes({2, 0x80 | 85, 0x01, 0xF4, 0x01, 0xF4}) + JisField(kParkingName, 30);
    groups += Group533945(0x41, 2) + Bytes({1, 0x00}) + JisField(kWorks + kYen, 60) + Bytes({1, 0x28}) +
              JisField(kTokyo, 60);
    return Frame(groups.substr(0, 100)) + Frame(groups.substr(100), ETB);
}

} // namespace atisblocks
