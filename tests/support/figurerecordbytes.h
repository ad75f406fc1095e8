#pragma once
// The figure record of the ".rds" file spelled out from its layout: kind,
// visible 1, the name as an archive string, the default style (a blue
// 2-pixel solid line, fill off, a blue backward-diagonal hatch), the label,
// the four bounds, the point count and the points.

#include "bytewriter.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct FigureRecordBytes {
    std::int32_t kind = 1;
    std::string name;
    std::int32_t label = 0;
    std::int32_t labelLatitude = 0;
    std::int32_t labelLongitude = 0;
    std::int32_t south = 0, west = 0, north = 0, east = 0;
    // Latitude and longitude in degrees.
    std::vector<std::pair<double, double>> points;
};

inline ByteWriter& WriteFigureRecord(ByteWriter& bytes, const FigureRecordBytes& record)
{
    bytes.i32(record.kind).i32(1);
    if (record.name.size() < 255)
        bytes.u8(static_cast<std::uint8_t>(record.name.size()));
    else
        bytes.u8(0xFF).u16(static_cast<std::uint16_t>(record.name.size()));
    bytes.text(record.name);
    bytes.u32(0xFF0000).i32(2).i32(0);
    bytes.u32(0xFF0000).i32(0);
    bytes.u32(0xFF0000).i32(1).i32(3);
    bytes.i32(record.label).i32(record.labelLatitude).i32(record.labelLongitude);
    bytes.i32(record.south).i32(record.west).i32(record.north).i32(record.east);
    bytes.i32(static_cast<std::int32_t>(record.points.size()));
    for (const auto& [latitude, longitude] : record.points)
        bytes.f64(latitude).f64(longitude);
    return bytes;
}
